/*
 * Shared window helpers. A static list, fed by focusWindowChanged, holds top-level widgets in the
 * order they were activated, and FenetresArriereAvant uses it to stack the visible windows back to
 * front for TteFenPplan. Other helpers shift sliders and progress bars, reset the focus around
 * widgets named SegButt, list unexpected open windows, and route the quit keys to a callback set
 * by setDemandeQuitter, which beeps when none is set.
 */
#include "widgets/WindowHelpers.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QShortcut>
#include <QSlider>
#include <QWidget>
#include <QWindow>

#include "platform/KeyState.h"
#include "util/DevMessage.h"
#include "util/Sounds.h"

namespace Fncts {
namespace {

QList<QPointer<QWidget>>& activations() {  // least recent first
  static QList<QPointer<QWidget>> list;
  return list;
}

void noteActive(QWidget* w) {
  if (!w) return;
  auto& list = activations();
  // Removing first keeps each widget once, so the order is that of last activation.
  list.removeAll(QPointer<QWidget>(w));
  // Null pointers left by destroyed widgets are dropped at the same time.
  list.removeAll(QPointer<QWidget>());
  list.append(w);
}

bool isToggle(QWidget* w, QWidget* window) {
  // A widget counts when it or any ancestor below the window has a name starting with SegButt.
  for (QWidget* p = w; p && p != window; p = p->parentWidget())
    if (p->objectName().startsWith(QLatin1String("SegButt"))) return true;
  return false;
}

std::function<void()>& demandeQuitter() {
  static std::function<void()> demande;
  return demande;
}

bool isProgramWindow(QWidget* w) {
  // Only shown top-level windows count; popups, tooltips, splash screens and the desktop are left
  // out.
  const Qt::WindowType t = w->windowType();
  return w->isWindow() && w->isVisible() && t != Qt::Popup && t != Qt::ToolTip &&
         t != Qt::SplashScreen && t != Qt::Desktop;
}

}  // namespace

void DecPosCtrl(QWidget* window) {
  if (!window) return;
  // findChildren searches the whole tree, so nested sliders and bars move too.
  for (QWidget* c : window->findChildren<QWidget*>()) {
    int offset = 0;
    if (qobject_cast<QSlider*>(c)) offset = 2;
    else if (qobject_cast<QProgressBar*>(c)) offset = 3;
    if (offset) c->move(c->x(), c->y() + offset);
  }
}

void WAcrashWinClose(QWidget*) {}

void WrkArrSegButBugF(QWidget* window) {
  if (!window) return;
  QWidget* focus = window->focusWidget();
  // With no focus, or the focus on a SegButt widget, the window itself takes the focus.
  if (!focus || isToggle(focus, window)) {
    if (focus) focus->clearFocus();
    window->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Otherwise the focus is set again on the same widget, if it is still shown.
  if (focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
}

void SuivreActivations() {
  static bool done = false;
  // The flag makes repeated calls connect once; a call made before any QApplication exists does
  // nothing, and a later call can still connect.
  if (done || !qApp) return;
  done = true;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* now) {
    if (!now) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == now) noteActive(w);
  });
}

QList<QWidget*> FenetresArriereAvant() {
  QList<QWidget*> visible;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (isProgramWindow(w)) visible.append(w);
  QList<QWidget*> order;
  // Windows never activated stand behind, then the others by activation.
  for (QWidget* w : visible)
    if (!activations().contains(QPointer<QWidget>(w))) order.append(w);
  for (const QPointer<QWidget>& w : activations())
    if (w && visible.contains(w.data())) order.append(w.data());
  // The active window goes last, so it ends on top even when the activation list lags.
  if (QWidget* active = QApplication::activeWindow(); active && order.contains(active)) {
    order.removeAll(active);
    order.append(active);
  }
  return order;
}

void TteFenPplan(QWidget*) {
  // Raising from back to front leaves the active window, raised last, on top.
  for (QWidget* w : FenetresArriereAvant()) {
    w->show();
    w->raise();
  }
}

void CtrlFenetrOuv(const QList<QWidget*>& allowed) {
  QString lines;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (isProgramWindow(w) && !allowed.contains(w))
      lines += QStringLiteral("\n \u2022 '") + w->windowTitle() + QLatin1Char('\'');
  // Only windows outside `allowed` are listed, one bullet line each with its title; when there are
  // none, no message is shown.
  if (!lines.isEmpty())
    MsgBoxDev(QStringLiteral("Error ! Please contact the authors, PrefsCharger, Windows launched "
                             "before read AffHelpTag !") +
              lines);
}

bool KbAsyncShCutKey() { return platform::controlKeyDown(); }

QList<QKeySequence> ToucheQuitter() {
  QList<QKeySequence> touches = QKeySequence::keyBindings(QKeySequence::Quit);
  // Ctrl+Q is used when the platform gives no quit binding.
  if (touches.isEmpty()) touches.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
  return touches;
}

void setDemandeQuitter(std::function<void()> demande) { demandeQuitter() = std::move(demande); }

void DemanderQuitter() {
  // The callback is copied into a local before it runs, so it may replace itself through
  // setDemandeQuitter.
  if (const std::function<void()> demande = demandeQuitter()) demande();
  else BeepNbT(1);
}

void GarderToucheQuitter(QWidget* modale) {
  // Application-wide: matched whichever window the key reaches, as long as
  // no later modal window blocks this one (then that one answers).
  auto* raccourci = new QShortcut(modale);
  raccourci->setObjectName(QStringLiteral("RaccourciQuitter"));
  raccourci->setKeys(ToucheQuitter());
  raccourci->setContext(Qt::ApplicationShortcut);
  // The shortcut is a child of the modal window, so it goes away with it.
  QObject::connect(raccourci, &QShortcut::activated, modale, &DemanderQuitter);
}

}  // namespace Fncts
