/*
 * Helpers that drive the main window and the event loop in tests. programIdle checks the program's
 * idle state, and waitIdle polls it until a timeout. pendantModale watches for a named top-level
 * window on a 5 ms timer and runs an action on it once. sousBoucleApplication and finirApplication
 * enter and leave the application loop, and the data rows cover quit versus exit. showToolTip
 * sends a tooltip event and returns the label it shows.
 */
#include "tests/support/TestSupportGui.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTimer>
#include <memory>

#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/PasseMoteur.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

namespace TestSupport {

bool programIdle(const WinMain& w) {
  const PasseMoteur* passe = w.moteur()->passe();
  // Idle means all of these hold: the menu flag is set, no drop is in progress, the engine pass is
  // neither running nor waiting on a preview, and no list work is under way.
  return Fncts::DrapMenu && !w.fileList()->dropEnCours() && !passe->enCours() && !passe->apercuEnAttente() &&
         !Occupation::instance().enCours(Occupation::Travail::Liste);
}

bool waitIdle(const WinMain& w, int ms) {
  // qWaitFor processes events between checks; false means `ms` passed first.
  return QTest::qWaitFor([&w] { return programIdle(w); }, ms);
}

bool attendreCadre(QWidget* w, int ms) {
  if (!QTest::qWaitForWindowExposed(w, ms)) return false;
  // The frame check runs only when BM_TEST_X11 is set; it then waits until the frame's top lies
  // above the client area's top, meaning a decoration was added.
  if (qEnvironmentVariableIsEmpty("BM_TEST_X11")) return true;
  return QTest::qWaitFor([w] { return w->frameGeometry().top() < w->geometry().top(); }, ms);
}

void pendantModale(const QString& nom, std::function<void(QWidget&)> action, int ms) {
  auto* minuterie = new QTimer(qApp);
  // Ticks left, not milliseconds: ms=1000 gives 200 ticks of 5 ms. It is shared so every call of
  // the copied lambda counts down the same value.
  auto restant = std::make_shared<int>(ms / 5);
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [minuterie, nom, action, restant] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == nom && w->isVisible()) {
        // Stopped before the action, since an action that runs its own loop would otherwise let
        // the timer fire again inside it.
        minuterie->stop();
        minuterie->deleteLater();
        action(*w);
        return;
      }
    if (--*restant <= 0) {
      minuterie->stop();
      minuterie->deleteLater();
    }
  });
  minuterie->start(5);
}

void sousBoucleApplication(const std::function<void()>& attente) {
  // Runs once exec's loop has started, then exit(0) ends that loop and exec returns.
  QTimer::singleShot(0, qApp, [attente] {
    attente();
    QCoreApplication::exit(0);
  });
  QCoreApplication::exec();
}

void lignesFinApplication() {
  QTest::addColumn<bool>("quitter");
  QTest::newRow("quit event") << true;
  QTest::newRow("event loops left") << false;
}

void finirApplication(bool quitter) {
  if (quitter) QCoreApplication::quit();
  else QCoreApplication::exit(0);
}

QLabel* showToolTip(QWidget* w) {
  // The event is sent at local point (2,2) with its global position; the shown QTipLabel is then
  // looked for among the top-level windows, and nullptr means none is visible.
  QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(w, &e);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->inherits("QTipLabel") && top->isVisible()) return qobject_cast<QLabel*>(top);
  return nullptr;
}

}  // namespace TestSupport
