// The main window's start-up, update-check answers, quit protocol, Escape key
// and side-window toggles.
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTableView>
#include <QStandardPaths>
#include <QTimer>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/OutilFenetre.h"
#include "app/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tools/WinAlDoss.h"
#include "tools/WinClDoss.h"
#include "tools/WinIcDoss.h"
#include "texts/Localisation.h"
#include "util/DialogFlags.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "widgets/BoutonSegment.h"
#include "widgets/GroupeRadio.h"
#include "widgets/WindowHelpers.h"

namespace {
// A side window that records its closing.
class FenetreTemoin : public QWidget {
 public:
  // Counts closeEvent calls only, so hiding the window without closing it does not change it.
  int fermetures = 0;
  // Accepting the event lets the window really close, so its visibility follows the close.
  void closeEvent(QCloseEvent* e) override {
    ++fermetures;
    e->accept();
  }
};

// The data folder under the generic config location; init deletes it, so each slot starts as a
// first launch unless it replaces the preferences loader.
QString dossierDatas() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/fr.Quenby.Brindlemorrow Datas";
}
}  // namespace

class TstWinMainVie : public QObject {
  Q_OBJECT

  int nbQuitter = 0;
  // One entry per call of the PrefsSauver hook, holding which tool windows were open; empty means
  // the preferences were never written.
  QList<QList<bool>> ecritures;

  // The tool windows open at the quit, as cleaner, alias keeper, permissions.
  static QList<bool> ouvertes(const QList<const OutilFenetre*>& o) {
    // Order is fixed as cleaner, alias keeper, permissions; with only the cleaner open the result
    // is {true, false, false}.
    QList<bool> out;
    for (const char* nom : {"WinClDoss", "WinAlDoss", "WinBtmod"})
      out << std::any_of(o.begin(), o.end(), [nom](const OutilFenetre* f) { return qstrcmp(f->nom, nom) == 0; });
    return out;
  }

  // Replaces the real quit with a counter and the preferences write with a recorder, so no slot
  // ends the process or writes a file through these hooks.
  void brancher(WinMain& w) {
    w.crochets.Quitter = [this] { ++nbQuitter; };
    w.crochets.PrefsSauver = [this](const QList<const OutilFenetre*>& o) { ecritures.append(ouvertes(o)); };
  }

 private slots:
  // Every global the start-up reads is put back, and the screen size and clock overrides are
  // cleared, so one slot's settings cannot leak into the next.
  void init() {
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
    Fncts::ArretUrg = false;
    Fncts::AlertVerAjour = false;
    Fncts::TexteVerMaJ.clear();
    Fncts::DossierPref.clear();
    App::resetInstance();
    WinMain::setTailleEcranTest(QSize());
    WinMain::setHorlogeTest({});
    Fncts::setBaseVerMaJ("https://127.0.0.1:1");  // requests never leave this machine
    Seams::installSoundSink();
    nbQuitter = 0;
    ecritures.clear();
    QDir(dossierDatas()).removeRecursively();  // inside the test's own HOME
  }
  void cleanup() {
    Seams::resetAll();
    // The appearance window's memory is emptied so a later slot does not start from values left by
    // this one.
    WinIcDoss::memoire() = {};
  }

  // The minimum accepted screen is 880 x 620; one pixel less in either direction is refused.
  void screenCheck_data() {
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<bool>("accepte");
    QTest::newRow("880x620 passes") << QSize(880, 620) << true;
    QTest::newRow("879 wide fails") << QSize(879, 620) << false;
    QTest::newRow("619 high fails") << QSize(880, 619) << false;
  }
  void screenCheck() {
    QFETCH(QSize, ecran);
    QFETCH(bool, accepte);
    WinMain w;
    brancher(w);
    WinMain::setTailleEcranTest(ecran);
    // Only one message is ever shown here: the first-launch warning when the screen passes, the
    // error box when it does not.
    Seams::pushMessageAnswer(accepte ? "Ok" : "Quitter");
    w.Event_Opening();
    QCOMPARE(w.isVisible(), accepte);
    QCOMPARE(Fncts::AinitProg, accepte);
    QCOMPARE(Seams::shownMessages().size(), 1);
    const Seams::ShownMessage m = Seams::shownMessages().first();
    if (accepte) {
      QVERIFY(!Fncts::DossierPref.isEmpty());
      QCOMPARE(m.icon, 1);  // the first-launch warning
      QCOMPARE(m.buttons, QStringList{"Ok"});
      QVERIFY(m.message.startsWith("ATTENTION !"));
      return;
    }
    QCOMPARE(m.message, QString("Error ! Please contact the authors.\n \nThe screen size is too small."));
    QCOMPARE(m.buttons, QStringList{"Quitter"});
    QCOMPARE(m.icon, 3);
    // The screen is checked before the preferences folder is chosen, so a refusal leaves
    // DossierPref empty and creates nothing on disk.
    QVERIFY(Fncts::DossierPref.isEmpty());
    QVERIFY(!QFileInfo::exists(dossierDatas()));  // the data folder was never looked at
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerQuit")->isActive());
    // Stopping the timer and calling its action directly runs the quit at once, without waiting
    // for the event loop.
    TestSupport::ctl<QTimer>(w, "TimerQuit")->stop();
    w.TimerQuit_Action();
    QCOMPARE(nbQuitter, 1);
    // Start-up never completed, so quitting writes no preferences.
    QVERIFY(ecritures.isEmpty());
  }

  void dataFolderThatCannotBeMadeEndsTheProgram() {
    TestSupport::TempTree t;
    // A regular file stands where the config folder's parent should be, so no folder can be
    // created beneath it.
    const QString fichier = t.makeFile("pas-un-dossier", "x");
    const QByteArray ancien = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (fichier + "/config").toUtf8());
    WinMain w;
    brancher(w);
    Seams::pushMessageAnswer("Quitter");
    w.Event_Opening();
    // Restored right after the start-up, the only step that reads this variable here, so later
    // slots use the usual location.
    qputenv("XDG_CONFIG_HOME", ancien);
    QVERIFY(!w.isVisible());
    QVERIFY(!Fncts::AinitProg);
    QVERIFY(Fncts::DossierPref.isEmpty());
    QCOMPARE(Seams::shownMessages().last().message,
             QString("Error ! Please contact the authors.\n \nImpossible to create the Preferences folder."));
    QCOMPARE(Seams::shownMessages().last().icon, 3);
    TestSupport::ctl<QTimer>(w, "TimerQuit")->stop();
    w.TimerQuit_Action();
    QCOMPARE(nbQuitter, 1);
    QVERIFY(ecritures.isEmpty());
  }

  // No preferences file exists, so this is a first launch.
  void firstLaunchWarnsAndSendsNoRequest() {
    WinMain w;
    brancher(w);
    Seams::pushMessageAnswer("Ok");
    w.Event_Opening();
    // The warning comes with one beep, and instead of a request the program only flags the update
    // alert.
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(!w.verMaJEnCours());
    QVERIFY(Fncts::AlertVerAjour);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(TestSupport::ctl<BoutonSegment>(w, "SegButtWinBtmod")->isVisibleTo(&w));
    // The first-launch layout of the file list columns, before any saved widths exist.
    QCOMPARE(w.fileList()->largeursColonnes(), QString("40,*,40,25%,60,140,20,0,0,0"));
    QVERIFY(TestSupport::ctl<QTableView>(w, "ListBoxFich")->acceptDrops());
    // The loaded radio items are the localised ones.
    QCOMPARE(TestSupport::ctl<GroupeRadio>(w, "RadGrpAjoutExt")->items().value(1), QString("Ajouter :"));
  }

  // Each list gives the successive answers of the extension table check; the editor is opened
  // after each failing answer but the last, so its count is the list size minus 1.
  void extensionTableCheck_data() {
    QTest::addColumn<QList<bool>>("verifications");
    QTest::addColumn<bool>("demarre");
    QTest::newRow("valid: no editor") << QList<bool>{true} << true;
    QTest::newRow("repaired in the editor") << QList<bool>{false, true} << true;
    QTest::newRow("still invalid") << QList<bool>{false, false} << false;
  }
  void extensionTableCheck() {
    QFETCH(QList<bool>, verifications);
    QFETCH(bool, demarre);
    WinMain w;
    brancher(w);
    int editeur = 0;
    QList<bool> reponses = verifications;
    // takeFirst requires a pending answer, so the checks run at most as many times as listed, and
    // the later isEmpty proves they ran exactly that many times.
    w.crochets.VerifListeExt = [&] { return reponses.takeFirst(); };
    w.crochets.AfficherWinExt = [&] { ++editeur; };
    Seams::pushMessageAnswer("Ok");
    // Queued after the first-launch Ok for the final error box shown when the table is still
    // invalid.
    if (!demarre) Seams::pushMessageAnswer("Quitter");
    w.Event_Opening();
    QVERIFY(reponses.isEmpty());
    QCOMPARE(editeur, verifications.size() - 1);
    QCOMPARE(Fncts::AinitProg, demarre);
    if (demarre) return;
    QCOMPARE(Seams::shownMessages().last().message.left(30),
             QString("Il y a un problème non résolu avec le tableau des extensions").left(30));
    QCOMPARE(Seams::shownMessages().last().icon, 3);
    QVERIFY(!Fncts::DossierPref.isEmpty());
    // The quit goes through the event loop, so the counter is awaited rather than read at once.
    QTRY_COMPARE_WITH_TIMEOUT(nbQuitter, 1, TestSupport::kAttenteMs);
    QVERIFY(ecritures.isEmpty());
  }

  // The comparison is by calendar day, not by elapsed time: a last launch at 23:59 the day before
  // counts as another day after only 9 hours 1 minute, 8 hours on the same day does not, and a
  // last launch in the future never sends.
  void dailyUpdateCheck_data() {
    QTest::addColumn<bool>("autoCheck");
    QTest::addColumn<QDateTime>("derLancement");
    QTest::addColumn<bool>("envoye");
    const QDateTime maintenant(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    QTest::newRow("later day, allowed") << true << maintenant.addDays(-1) << true;
    QTest::newRow("same day") << true << maintenant.addSecs(-8 * 3600) << false;
    QTest::newRow("later day, not allowed") << false << maintenant.addDays(-3) << false;
    QTest::newRow("clock set back") << true << maintenant.addDays(2) << false;
    QTest::newRow("just past midnight") << true << QDateTime(QDate(2026, 3, 9), QTime(23, 59), Qt::UTC) << true;
  }
  void dailyUpdateCheck() {
    QFETCH(bool, autoCheck);
    QFETCH(QDateTime, derLancement);
    QFETCH(bool, envoye);
    WinMain::setHorlogeTest([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC); });
    WinMain w;
    brancher(w);
    // Together with the loader returning false, this makes the start-up a later launch;
    // firstLaunchWarningOverFinishedWindow returns true from the same hook and gets the warning.
    App::instance()->reglages().DejaDonne = true;
    w.crochets.PrefsCharger = [&] {
      App::instance()->reglages().AutoCheckUpdt = autoCheck;
      App::instance()->reglages().DateDerLaunch = derLancement;
      return false;
    };
    w.Event_Opening();
    QVERIFY(Seams::shownMessages().isEmpty());  // not a first launch: no warning
    QCOMPARE(w.verMaJEnCours(), envoye);
    // When no request goes out, the alert flag is raised instead, so the two values are always
    // opposite here.
    QCOMPARE(Fncts::AlertVerAjour, !envoye);
  }

  // The first-launch warning shows over the finished window: shown, and every
  // control already enabled or disabled as it stays.
  void firstLaunchWarningOverFinishedWindow() {
    WinMain w;
    brancher(w);
    w.crochets.PrefsCharger = [] { return true; };
    // Takes a snapshot of every named widget with a + or - for its enabled state, so two moments
    // can be compared as whole lists.
    const auto etats = [&w] {
      QStringList l;
      for (QWidget* c : w.findChildren<QWidget*>())
        if (!c->objectName().isEmpty()) l << c->objectName() + (c->isEnabled() ? "+" : "-");
      return l;
    };
    QStringList pendant;
    bool visible = false;
    // Runs while the warning box is up, recording the window's state at that moment.
    Fncts::setDialogObserver([&] {
      pendant = etats();
      visible = w.isVisible();
    });
    // Uses the localised label so the queued answer matches the button whatever the translation.
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    w.Event_Opening();
    Fncts::setDialogObserver({});
    QCOMPARE(Seams::shownMessages().size(), 1);
    QVERIFY(visible);
    // The state seen during the warning must equal the state after start-up ends, so nothing is
    // enabled or disabled after the box closes.
    QCOMPARE(pendant, etats());
  }

  void loadedValuesReachTheFields_data() {
    QTest::addColumn<QString>("rech");
    QTest::addColumn<QString>("rempl");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QStringList>("attendus");
    QTest::newRow("valid texts kept") << "abc" << "xyz" << ".md" << QStringList{"abc", "xyz", ".md"};
    // Each text containing a slash is refused and replaced by its own default: ":.", "_" and
    // ".txt".
    QTest::newRow("refused texts replaced") << "a/b" << "c/d" << "e/f" << QStringList{":.", "_", ".txt"};
  }
  void loadedValuesReachTheFields() {
    QFETCH(QString, rech);
    QFETCH(QString, rempl);
    QFETCH(QString, ext);
    QFETCH(QStringList, attendus);
    WinMain w;
    brancher(w);
    App::instance()->reglages().DejaDonne = true;
    w.crochets.PrefsCharger = [&] {
      w.memoires().MemTextArech = rech;
      w.memoires().MemTextArempl = rempl;
      w.memoires().MemTextAjExt = ext;
      // Offsets are shown with an explicit sign except zero: 5 becomes "+5", 0 stays "0", 3600
      // becomes "+3600".
      w.memoires().MtPSfix = 5;
      w.memoires().AjPSfix = 0;
      w.memoires().AjSec = 3600;
      return false;
    };
    w.Event_Opening();
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldRechTxt")->text(), attendus[0]);
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldRemplTxt")->text(), attendus[1]);
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldAjoutExt")->text(), attendus[2]);
    // The replacement also reaches the memory, not just the field, so a later save writes the
    // corrected text.
    QCOMPARE(w.memoires().MemTextArech, attendus[0]);
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldMtPSfix")->text(), QString("+5"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldAjPSfix")->text(), QString("0"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldSec")->text(), QString("+3600"));
  }

  void sideWindowsSavedAsOpenReappear() {
    FenetreTemoin cl;
    cl.setObjectName("WinClDoss");
    // Start-up reaches the cleaner through this access hook; clearing it at the end keeps later
    // slots from reaching this stack object after it is destroyed.
    App::instance()->setWindowAccess("WinClDoss", [&](bool) -> QWidget* { return &cl; });
    WinMain w;
    brancher(w);
    App::instance()->reglages().DejaDonne = true;
    w.crochets.PrefsCharger = [&] {
      // Selecting the toggles inside the loader stands in for values read from the file; start-up
      // must then open the matching windows.
      TestSupport::ctl<BoutonSegment>(w, "SegButtWinClDoss")->setSegmentSelectionne(true);
      TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->setSegmentSelectionne(true);
      return false;
    };
    w.Event_Opening();
    QVERIFY(cl.isVisible());
    QVERIFY(WinIcDoss::instance(false) && WinIcDoss::instance(false)->isVisible());
    App::instance()->setWindowAccess("WinClDoss", {});
  }

  void quitWritesPreferencesOnceAfterSideWindowsClose() {
    FenetreTemoin cl;
    App::instance()->setWindowAccess("WinClDoss", [&](bool) -> QWidget* { return &cl; });
    WinMain w;
    brancher(w);
    int fermeesAvantEcriture = -1;
    // Records how many times the cleaner had been closed when the write happens, and that
    // AinitProg was already cleared by then.
    w.crochets.PrefsSauver = [&](const QList<const OutilFenetre*>& o) {
      fermeesAvantEcriture = cl.fermetures;
      QVERIFY(!Fncts::AinitProg);
      ecritures.append(ouvertes(o));
    };
    Seams::pushMessageAnswer("Ok");
    w.Event_Opening();
    QTest::mouseClick(TestSupport::ctl<BoutonSegment>(w, "SegButtWinClDoss"), Qt::LeftButton);
    QVERIFY(cl.isVisible());
    QVERIFY(!w.close());  // the protocol refuses and finishes through the quit timer
    QCOMPARE(ecritures.size(), 1);
    // Only the cleaner was open at the quit, and fermeesAvantEcriture being 1 shows it was closed
    // before the write, so the list records the windows open when the quit began.
    QCOMPARE(ecritures.first(), (QList<bool>{true, false, false}));
    QCOMPARE(fermeesAvantEcriture, 1);
    QVERIFY(App::instance()->DrapOkQuit);
    QVERIFY(!Fncts::DrapMenu);
    // A single-shot timer fires the quit once; a repeating one would call the hook again.
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerQuit")->isActive() && TestSupport::ctl<QTimer>(w, "TimerQuit")->isSingleShot());
    QTRY_COMPARE_WITH_TIMEOUT(nbQuitter, 1, TestSupport::kAttenteMs);
    // Once accepted, every further close goes through without writing again;
    // only a plain close of the main window is reported as unexpected.
    const int messages = Seams::shownMessages().size();
    // After the quit is accepted, the quit command's close and a plain close both go through with
    // no new message; only Event_CancelClosing(false) then reports the unexpected close.
    QVERIFY(!w.Event_CancelClosing(true));
    QVERIFY(w.close());
    QCOMPARE(Seams::shownMessages().size(), messages);
    QVERIFY(!w.Event_CancelClosing(false));
    QCOMPARE(Seams::shownMessages().size(), messages + 1);
    QVERIFY(Seams::shownMessages().last().message.endsWith("The application should be quitting!"));
    // None of the closes after acceptance wrote the preferences again.
    QCOMPARE(ecritures.size(), 1);
    App::instance()->setWindowAccess("WinClDoss", {});
  }

  void quitCommandIsHandedToTheQuitTimer() {
    WinMain w;
    brancher(w);
    Seams::pushMessageAnswer("Ok");
    w.Event_Opening();
    // The quit command's close is cancelled at first, and nothing is written yet; the write
    // happens when the timer closes the window.
    QVERIFY(w.Event_CancelClosing(true));
    QVERIFY(ecritures.isEmpty());
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerQuit")->isActive());
    // The timer: close -> protocol -> timer again -> quit.
    QTRY_COMPARE_WITH_TIMEOUT(nbQuitter, 1, TestSupport::kAttenteMs);
    QCOMPARE(ecritures.size(), 1);
  }

  void resetModeResetsBeforeWriting() {
    WinMain w;
    brancher(w);
    Seams::pushMessageAnswer("Ok");
    w.Event_Opening();
    WinIcDoss* ic = WinIcDoss::instance();
    // Changed away from its reset value 32, so the check below can only pass if the reset happens
    // before the write.
    TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->setValue(200);
    int sliderEcrit = 0;
    w.crochets.PrefsSauver = [&](const QList<const OutilFenetre*>&) { sliderEcrit = TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->value(); };
    // 1 selects reset mode, the values being reset before PrefsSauver reads them.
    w.memoires().MemButResReg = 1;
    w.close();
    QCOMPARE(sliderEcrit, 32);
  }

  void quitBeforeStartUpCompletedWritesNothing() {
    WinMain w;
    brancher(w);
    // DrapMenu set before Event_Opening ever ran: the close is still refused and flagged as
    // quitting, but with no completed start-up nothing is written.
    Fncts::DrapMenu = true;
    QVERIFY(!w.close());
    QVERIFY(ecritures.isEmpty());
    QVERIFY(App::instance()->DrapOkQuit);
  }

  // Only "Arrêter", the cancel button, stops the job: Escape is that button;
  // a close in the title bar (no button) and a box nobody answered let the
  // job go on. The close is refused whatever the answer.
  void quitWhileAJobRuns_data() {
    QTest::addColumn<QString>("reponse");  // as TestSupport::answerBox takes it
    QTest::addColumn<bool>("arret");
    QTest::newRow("Continuer") << "Continuer" << false;
    QTest::newRow("Arrêter") << "Arrêter" << true;
    // An empty answer stands for the Escape key.
    QTest::newRow("Escape") << "" << true;
    QTest::newRow("title bar") << TestSupport::kTitleBar << false;
    QTest::newRow("nobody answered") << TestSupport::kNobody << false;
  }
  void quitWhileAJobRuns() {
    QFETCH(QString, reponse);
    QFETCH(bool, arret);
    WinMain w;
    brancher(w);
    Fncts::DrapMenu = false;
    Fncts::AinitProg = true;
    // A running list job makes the close ask whether to stop it instead of quitting.
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    TestSupport::answerBox(reponse);
    // true means the close is cancelled at once; the question is only asked later from the event
    // loop, as the next check shows.
    QVERIFY(w.Event_CancelClosing(false));
    // Asked once the close has returned, from the event loop.
    QVERIFY(Seams::shownMessages().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(Seams::shownMessages().size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(Seams::shownMessages().last().buttons, (QStringList{"Continuer", "Arrêter"}));
    QCOMPARE(Fncts::ArretUrg.load(), arret);
    QCOMPARE(Seams::soundSink()->sounds, arret ? QStringList{"Zoum"} : QStringList{});
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(ecritures.isEmpty());
    // The quit timer is never started and DrapOkQuit stays false, so the job question never turns
    // into a quit.
    QVERIFY(!TestSupport::ctl<QTimer>(w, "TimerQuit")->isActive());
    QVERIFY(!App::instance()->DrapOkQuit);
  }

  // Every close until the question is answered, while it is about to be
  // asked or while it waits, and the quit command's, is refused with one
  // beep and asks nothing more; the next close after the answer asks again.
  void closesUntilTheAnswerEachBeep() {
    // Beep count: the two closes before the box give 2; inside the box the close gives 3 and
    // demandeQuitter's timer close gives 4; after the answer one close gives 5 and asks again.
    WinMain w;
    brancher(w);
    Fncts::DrapMenu = false;
    Fncts::AinitProg = true;
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    int pendant = 0;
    Fncts::setDialogObserver([&] {
      // Only the first box runs the nested closes; the second box, shown after the Arrêter answer,
      // skips them.
      if (pendant++ > 0) return;
      QVERIFY(!w.close());
      w.demandeQuitter();
      QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 4, TestSupport::kAttenteMs);  // the quit timer's close
    });
    TestSupport::answerBox("Continuer");
    QVERIFY(!w.close());
    QVERIFY(!w.close());
    QCOMPARE(Seams::soundSink()->beeps, 2);
    QTRY_COMPARE_WITH_TIMEOUT(Seams::shownMessages().size(), 1, TestSupport::kAttenteMs);
    QCOMPARE(Seams::soundSink()->beeps, 4);
    QVERIFY(!Fncts::ArretUrg.load());
    // Answered: the next close asks again.
    TestSupport::answerBox("Arrêter");
    QVERIFY(!w.close());
    QTRY_COMPARE_WITH_TIMEOUT(Seams::shownMessages().size(), 2, TestSupport::kAttenteMs);
    QCOMPARE(Seams::soundSink()->beeps, 5);
    QVERIFY(Fncts::ArretUrg.load());
    QVERIFY(ecritures.isEmpty());
    QVERIFY(!App::instance()->DrapOkQuit);
    Fncts::setDialogObserver({});
  }

  // A quit asked again while the closing protocol runs (inside the window's
  // own close, where a box of the protocol may wait and Qt's close() does
  // nothing) is refused with one beep each time, whatever its route: the
  // window manager's close, "Fichier → Quitter", the quit key, the quit key
  // in a box or modal window (the application's quit route).
  void quitAskedDuringItsOwnClose_data() {
    QTest::addColumn<QString>("voie");
    QTest::newRow("window manager's close") << "fenetre";
    QTest::newRow("Quitter") << "menu";
    QTest::newRow("quit key") << "touche";
    QTest::newRow("quit key in a box") << "boite";
  }
  void quitAskedDuringItsOwnClose() {
    QFETCH(QString, voie);
    WinMain w;
    brancher(w);
    // The menu route needs the menu bar with its FichierQuitter action installed on this window.
    w.setMenuBar(MenuBar1::instance()->creerPour(&w));
    Seams::pushMessageAnswer("Ok");
    w.Event_Opening();
    // The key route needs the window to be active so Ctrl+Q reaches it.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w, TestSupport::kAttenteMs));
    int bips = -1;
    w.crochets.PrefsSauver = [&](const QList<const OutilFenetre*>&) {
      // Beeps are counted from this point so the start-up beep is not included.
      const int avant = Seams::soundSink()->beeps;
      for (int fois = 0; fois < 2; ++fois) {
        if (voie == "fenetre") w.fermetureDemandee();
        else if (voie == "menu") MenuBar1::instance()->action("FichierQuitter")->trigger();
        else if (voie == "touche") QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        else Fncts::DemanderQuitter();
      }
      bips = Seams::soundSink()->beeps - avant;
      // An empty entry just counts this write, so a second write would show up as a size of 2.
      ecritures.append(QList<bool>{});
    };
    QVERIFY(!w.close());
    QCOMPARE(bips, 2);
    QCOMPARE(ecritures.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(nbQuitter, 1, TestSupport::kAttenteMs);
  }

  // A completed start-up with no job running still refuses a plain close with one beep and no box.
  void busyInterfaceRefusesWithABeep() {
    WinMain w;
    brancher(w);
    Fncts::DrapMenu = false;
    Fncts::AinitProg = true;
    QVERIFY(w.Event_CancelClosing(false));
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(Seams::shownMessages().isEmpty());
    QVERIFY(ecritures.isEmpty());
  }

  // The second Escape finds the job already stopped, so "Zoum" plays only once.
  void escapeStopsTheRunningJobOnce() {
    WinMain w;
    w.show();
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Zoum"});
  }

  void escapeReachesTheWindowFromAnyControl_data() {
    QTest::addColumn<QString>("controle");
    QTest::newRow("list") << "ListBoxFich";
    QTest::newRow("text field") << "TextFieldPrefix";
    QTest::newRow("check box") << "CheckBoxContDoss";
  }
  void escapeReachesTheWindowFromAnyControl() {
    QFETCH(QString, controle);
    WinMain w;
    w.show();
    QWidget* c = w.findChild<QWidget*>(controle);
    // Escape is sent to the focused control, not the window, so the key must reach the window's
    // handler from any child.
    c->setFocus();
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Zoum"});
  }

  void escapeAndOtherKeys() {
    WinMain w;
    // The return value tells whether the window handled the key: Escape and Return are handled,
    // Tab is not.
    QVERIFY(w.Event_KeyDown(Qt::Key_Escape));  // no job: nothing, still handled
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(!w.Event_KeyDown(Qt::Key_Tab));
    QVERIFY(w.Event_KeyDown(Qt::Key_Return));
    // The cleaner's job counts only while its toggle is on.
    Occupation::instance().setEnCours(Occupation::travailOutil<WinClDoss>(), true);
    w.Event_KeyDown(Qt::Key_Escape);
    QVERIFY(!Fncts::ArretUrg);
    TestSupport::ctl<BoutonSegment>(w, "SegButtWinClDoss")->setSegmentSelectionne(true);
    w.Event_KeyDown(Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    // Cleared so the busy flag does not carry into later slots.
    Occupation::instance().setEnCours(Occupation::travailOutil<WinClDoss>(), false);
  }

  void escapeStopsAnAliasRunOfAnOpenKeeper() {
    // Marked busy before the window exists; only the later toggle changes whether Escape stops it.
    Occupation::instance().setEnCours(Occupation::travailOutil<WinAlDoss>(), true);
    WinMain w;
    w.Event_KeyDown(Qt::Key_Escape);
    QVERIFY(!Fncts::ArretUrg);  // toggle off: the keeper's run does not count
    TestSupport::ctl<BoutonSegment>(w, "SegButtWinAlDoss")->setSegmentSelectionne(true);
    w.Event_KeyDown(Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    Occupation::instance().setEnCours(Occupation::travailOutil<WinAlDoss>(), false);
  }

  void updateAnswerHandOff() {
    WinMain w;
    // Worked example: the result is the URL, a newline, then the body with its two bytes that are
    // not valid text dropped, so "1.9\xff\xfe<html>" gives "1.9<html>"; the status code plays no
    // part.
    w.URLCnctVerMaJ_ContentReceived("https://h/v.txt", 404, QByteArray("1.9\xff\xfe<html>"));
    QCOMPARE(Fncts::TexteVerMaJ, QString("https://h/v.txt\n1.9<html>"));
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->isActive());
    // The interval of 1 hands the reading to the timer on the next turn of the event loop.
    QCOMPARE(TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->interval(), 1);
    TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->stop();
    // The error form is the code, a space, then the message with its carriage returns and line
    // feeds removed: "3 Host notfound".
    w.URLCnctVerMaJ_Error(3, "Host not\r\nfound\n");
    QCOMPARE(Fncts::TexteVerMaJ, QString("3 Host notfound"));
  }

  void updateRequestThatCannotConnect() {
    WinMain w;
    int lectures = 0;
    w.crochets.VrfVerMaJ = [&] {
      ++lectures;
      return false;
    };
    w.LancerVerMaJ();
    QVERIFY(w.verMaJEnCours());
    QTRY_COMPARE_WITH_TIMEOUT(lectures, 1, TestSupport::kAttenteMs);
    // The error form has no newline, which tells it apart from a received answer, which always
    // holds one after the URL.
    QVERIFY(!Fncts::TexteVerMaJ.contains('\n'));  // the error form
    QVERIFY(!Fncts::TexteVerMaJ.isEmpty());
  }

  void updateReaderRetriedWhileBusy() {
    WinMain w;
    int lectures = 0;
    bool occupe = true;
    w.crochets.VrfVerMaJ = [&] {
      ++lectures;
      // A true result means the reader is still busy, so the timer must try again.
      return occupe;
    };
    w.TimerVerMaJ_Action();
    QVERIFY(TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->isActive());
    // While busy, the timer is restarted with a 1000 ms interval.
    QCOMPARE(TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->interval(), 1000);
    TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->stop();
    occupe = false;
    w.TimerVerMaJ_Action();
    QVERIFY(!TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->isActive());
    // Once the reader is done, the timer stops and its interval goes back to 1 for the next
    // answer.
    QCOMPARE(TestSupport::ctl<QTimer>(w, "TimerVerMaJ")->interval(), 1);
    QCOMPARE(lectures, 2);
  }

  void togglesShowAndCloseTheirWindows() {
    FenetreTemoin bm;
    // This access hook makes the permissions toggle show and close the witness window.
    App::instance()->setWindowAccess("WinBtmod", [&](bool) -> QWidget* { return &bm; });
    WinMain w;
    w.show();
    QTest::mouseClick(TestSupport::ctl<BoutonSegment>(w, "SegButtWinBtmod"), Qt::LeftButton);
    QVERIFY(bm.isVisible());
    QTest::mouseClick(TestSupport::ctl<BoutonSegment>(w, "SegButtWinBtmod"), Qt::LeftButton);
    QVERIFY(!bm.isVisible());
    // The second click closes the window through a close event rather than just hiding it.
    QCOMPARE(bm.fermetures, 1);
    // The appearance toggle only hides its window.
    TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->setSegmentSelectionne(true);
    // Setting the segment and then calling its handler plays the part of a press without a mouse
    // click.
    w.SegButtWinIcDoss_Pressed(0);
    WinIcDoss* ic = WinIcDoss::instance(false);
    QVERIFY(ic && ic->isVisible());
    TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->setSegmentSelectionne(false);
    w.SegButtWinIcDoss_Pressed(0);
    // Turning the appearance toggle off only hides the window; the same instance stays for the
    // next show.
    QCOMPARE(WinIcDoss::instance(false), ic);
    QVERIFY(!ic->isVisible());
    App::instance()->setWindowAccess("WinBtmod", {});
  }

  void toggleOfAMissingWindowStaysOff() {
    WinMain w;
    w.show();
    QTest::mouseClick(TestSupport::ctl<BoutonSegment>(w, "SegButtWinAlDoss"), Qt::LeftButton);  // no alias keeper in this build
    // The window cannot be obtained, so the toggle is switched back off after the click.
    QVERIFY(!TestSupport::ctl<BoutonSegment>(w, "SegButtWinAlDoss")->segmentSelectionne());
  }
};

QTEST_MAIN(TstWinMainVie)
#include "tst_winmain_vie.moc"
