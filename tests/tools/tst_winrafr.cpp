// The refresh window: its form, closing about 110 ms after it opens, the
// one-second re-arm while a dialog is open, the report of the windows left
// without update, a refresh step that fails, and the pass that waits for it
// (the main window's option ticked through its control, as the box stays
// hidden on this platform).
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/App.h"
#include "mainwindow/PasseMoteur.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestSupportGui.h"
#include "tools/WinRafr.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "widgets/RoueProgression.h"

using TestSupport::ctl;

namespace {

struct Suivi {
  int fermetures = 0;
  int periodeALaFermeture = -1;
  int intervalleALaFermeture = -1;
  qint64 ms = -1;
  QElapsedTimer chrono;
};

WinRafr* ouvrir(Suivi& s) {
  s.chrono.start();
  WinRafr::ouvrirRafr([&s] {
    ++s.fermetures;
    s.ms = s.chrono.elapsed();
    // The window is closing, its instance not yet released.
    if (WinRafr* w = WinRafr::instance()) {
      s.periodeALaFermeture = w->fin().periode();
      s.intervalleALaFermeture = ctl<QTimer>(*w, "TimerFinRafraich")->interval();
    }
  });
  return WinRafr::instance();
}

bool liberee() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return WinRafr::instance() == nullptr;
}

}  // namespace

class TstWinRafr : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    App::resetInstance();
    Seams::resetAll();
    Seams::installSoundSink();
    Fncts::DrapMenu = false;  // as the pass that opens it leaves it
    Fncts::DrapDiagBox = false;
    Fncts::AinitProg = true;
    Fncts::ArretUrg = false;
    WinRafr::setEtapeTest({});
  }
  void cleanup() {
    if (WinRafr* w = WinRafr::instance()) delete w;
    WinRafr::setEtapeTest({});
    Fncts::DrapDiagBox = false;
    Seams::resetAll();
  }

  void formeEtFermeture() {
    Suivi s;
    WinRafr* w = ouvrir(s);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Brindlemorrow"));
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QVERIFY(!w->parentWidget());
    QCOMPARE(w->size(), QSize(440, 64));
    QCOMPARE(w->minimumSize(), QSize(440, 64));
    QCOMPARE(w->maximumSize(), QSize(440, 64));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(ctl<QLabel>(*w, "StaticTextRF")->text(), QString("Rafraîchissement des fenêtres du Finder en cours…"));
    QCOMPARE(ctl<QLabel>(*w, "StaticTextRF")->geometry(), QRect(20, 14, 370, 20));
    QVERIFY(ctl<RoueProgression>(*w, "ProgWheelRF")->tourne());
    QVERIFY(w->findChild<QWidget*>("LabBlockUI"));
    // Keys do nothing: Escape leaves it up.
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    // The interface stays busy as the pass left it.
    QVERIFY(!Fncts::DrapMenu);

    QTRY_COMPARE_WITH_TIMEOUT(s.fermetures, 1, 5000);
    // The step's 10 ms, then the end timer's 100 ms (a coarse timer may fire 5 % early).
    QVERIFY2(s.ms >= 10 + 95, qPrintable(QString::number(s.ms)));
    qInfo("refresh window closed after %lld ms", s.ms);
    QCOMPARE(s.periodeALaFermeture, 100);
    QCOMPARE(s.intervalleALaFermeture, 100);
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(liberee());
    QVERIFY(!Fncts::DrapMenu);
  }

  // While a dialog of the program is open the end timer checks again every
  // second; it closes at the first firing after the dialog has gone.
  void rearmeParSecondeSousDialogue() {
    Fncts::DrapDiagBox = true;
    Suivi s;
    WinRafr* w = ouvrir(s);
    auto* timer = ctl<QTimer>(*w, "TimerFinRafraich");
    QTRY_COMPARE_WITH_TIMEOUT(w->fin().etat(), FinRafraich::Etat::AttenteDialogue, 5000);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(timer->isSingleShot());
    // Re-armed again one second later, still open.
    QElapsedTimer c;
    c.start();
    QTRY_VERIFY_WITH_TIMEOUT(c.elapsed() > 1100, 3000);
    QVERIFY(w->isVisible());
    QCOMPARE(s.fermetures, 0);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    Fncts::DrapDiagBox = false;
    QTRY_COMPARE_WITH_TIMEOUT(s.fermetures, 1, 3000);
    QCOMPARE(s.periodeALaFermeture, 100);  // back to its period, and off
    QCOMPARE(s.intervalleALaFermeture, 100);
    QVERIFY(liberee());
  }

  // The windows left without update are reported in one information dialog.
  void rapport() {
    WinRafr::setEtapeTest([] { return QStringLiteral("Documents\nImages"); });
    Seams::pushMessageAnswer("Ok");
    Suivi s;
    ouvrir(s);
    QTRY_COMPARE_WITH_TIMEOUT(s.fermetures, 1, 5000);
    QCOMPARE(Seams::shownMessages().size(), 1);
    const Seams::ShownMessage m = Seams::shownMessages().first();
    QCOMPARE(m.message, QString("Les fenêtres suivantes non pas pu être mises à jour :"));
    QCOMPARE(m.explanation, QString("Documents\nImages"));
    QCOMPARE(m.buttons, QStringList{"Ok"});
    QCOMPARE(m.icon, 0);
    QCOMPARE(Seams::soundSink()->beeps, 0);
    QVERIFY(liberee());
  }

  // A step that fails still ends the window, with nothing to report.
  void etapeEnEchec() {
    WinRafr::setEtapeTest([]() -> QString { throw std::runtime_error("refresh failed"); });
    Suivi s;
    ouvrir(s);
    QTRY_COMPARE_WITH_TIMEOUT(s.fermetures, 1, 5000);
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(liberee());
  }

  // Each showing is a new instance that starts with nothing to report.
  void nouvelleInstanceParAffichage() {
    WinRafr::setEtapeTest([] { return QStringLiteral("Documents"); });
    Seams::pushMessageAnswer("Ok");
    Suivi s1;
    ouvrir(s1);
    QTRY_COMPARE_WITH_TIMEOUT(s1.fermetures, 1, 5000);
    QVERIFY(liberee());
    WinRafr::setEtapeTest({});
    Suivi s2;
    WinRafr* w = ouvrir(s2);
    QVERIFY(w->fin().nonMaj().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(s2.fermetures, 1, 5000);
    QCOMPARE(Seams::shownMessages().size(), 1);
  }

  // A close asked by the system is never refused; what follows still runs.
  void fermetureJamaisRefusee() {
    Fncts::DrapDiagBox = true;  // keeps the end timer from closing it first
    Suivi s;
    WinRafr* w = ouvrir(s);
    QVERIFY(w->close());
    QCOMPARE(s.fermetures, 1);
    QVERIFY(liberee());
  }

  void passeAttendLaFenetre_data() {
    QTest::addColumn<bool>("traitement");
    QTest::newRow("preview pass") << false;
    QTest::newRow("processing pass of an empty list") << true;
  }
  // A pass with the option ticked waits for the window: busy while it is up,
  // finished once it has closed.
  void passeAttendLaFenetre() {
    QFETCH(bool, traitement);
    TestSupport::TempTree t;
    const QString f = t.makeFile("a.txt", "a");
    WinMain w;
    App::instance()->setModalOpener("WinRafr", &WinRafr::ouvrirRafr);
    Fncts::DrapMenu = true;
    if (!traitement) {
      w.fileList()->OuvrirDocuments({f});
      QVERIFY(TestSupport::waitIdle(w, TestSupport::kAttenteMs));
    }
    ctl<QCheckBox>(w, "CheckBoxMajIcFinder")->setChecked(true);
    QVERIFY(!ctl<QCheckBox>(w, "CheckBoxMajIcFinder")->isVisibleTo(&w));
    bool fini = false;
    bool ouverteALaFin = true;
    connect(w.moteur()->passe(), &PasseMoteur::passeTerminee, this, [&] {
      fini = true;
      ouverteALaFin = WinRafr::instance() && WinRafr::instance()->ouverte();
    });
    if (traitement) w.ActButtTraiter();
    else w.moteur()->passe()->ChangeReglage();
    QTRY_VERIFY_WITH_TIMEOUT(WinRafr::instance() && WinRafr::instance()->isVisible(), 5000);
    QVERIFY(!fini);
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(w.moteur()->passe()->enCours());
    QTRY_VERIFY_WITH_TIMEOUT(fini, 5000);
    QVERIFY(!ouverteALaFin);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(Seams::soundSink()->sounds.contains("Bop"));
    QVERIFY(liberee());
  }
};

QTEST_MAIN(TstWinRafr)
#include "tst_winrafr.moc"
