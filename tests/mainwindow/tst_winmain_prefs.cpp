// The preferences kept in the main window and in the appearance window, through
// the real file: written once at quit, read back at the next start-up.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSlider>

#include "app/App.h"
#include "app/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "prefs/PrefsCles.h"
#include "prefs/PrefsFichier.h"
#include "tests/support/TestSupport.h"
#include "tools/WinIcDoss.h"
#include "util/FnctsFlags.h"
#include "widgets/BoutonSegment.h"
#include "widgets/GroupeRadio.h"

namespace {
// Fixed time returned by the test clock, installed in init for every slot, so whether a start-up
// counts as the same day as the last launch never depends on when the suite runs.
const QDateTime kJour(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
}

// Each slot simulates separate program runs in one process; the preferences file left by one run's
// quit is what the next run's start-up reads.
class TstWinMainPrefs : public QObject {
  Q_OBJECT

  int nbQuitter = 0;

  // Puts the process-wide flags and singletons back to their unstarted state, so a new WinMain
  // starts as a fresh launch would; the appearance window's memory is emptied so only the file can
  // bring its values back.
  void raz() {
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
    Fncts::ArretUrg = false;
    App::resetInstance();
    WinIcDoss::memoire() = {};
    Seams::shownMessages().clear();
  }
  // The path is only meaningful once a start-up has filled DossierPref; while it is empty the
  // result is the file name directly under the root folder.
  QString fichierPrefs() const { return Fncts::DossierPref + "/" + PrefsFichier::NomFichier; }

  // One run of the program: start-up, then what `pendant` does, then quit.
  void lancer(const std::function<void(WinMain&)>& pendant, bool premier) {
    // Must run before the WinMain is built, which reads these globals and singletons.
    raz();
    WinMain w;
    w.crochets.Quitter = [this] { ++nbQuitter; };
    // premier must be true exactly when no preferences file exists; only then does start-up show
    // the first-launch warning that consumes this queued "Ok".
    if (premier) Seams::pushMessageAnswer("Ok");
    w.Event_Opening();
    // AinitProg is set only once start-up has gone all the way through.
    QVERIFY(Fncts::AinitProg);
    pendant(w);
    // The close is refused because the quit protocol finishes through its quit timer; the
    // preferences are written during this call, and DrapOkQuit shows the protocol accepted the
    // quit.
    QVERIFY(!w.close());
    QVERIFY(App::instance()->DrapOkQuit);
  }

  // Appends after the lines written at the last quit, so the next start-up reads the added lines
  // after the saved ones; a failed open returns from this helper only, not from the slot.
  void ajouterLignes(const QStringList& lignes) {
    QFile f(fichierPrefs());
    QVERIFY(f.open(QIODevice::Append));
    for (const QString& l : lignes) f.write((l + "\n").toUtf8());
  }
  // Builds one file line as key, separator, value; the key is read as Latin-1 and the value as
  // UTF-8.
  static QString ligne(const char* cle, const char* valeur) {
    return QString::fromLatin1(cle) + PrefsCles::Separateur + QString::fromUtf8(valeur);
  }

 private slots:
  void init() {
    // Any update request the start-up sends goes to this local port and cannot succeed.
    Fncts::setBaseVerMaJ("https://127.0.0.1:1");  // requests never leave this machine
    Seams::installSoundSink();
    // Every start-up reads the fixed time unless a slot installs another clock.
    WinMain::setHorlogeTest([] { return kJour; });
  }
  // Only the seams are reset; the preferences file stays, which is why later slots remove it
  // themselves.
  void cleanup() { Seams::resetAll(); }

  void roundTripThroughTheFile() {
    lancer([](WinMain& w) {
      // 0 keeps the settings as they are at quit; resetModeAtQuitStoresTheResetValues uses 1 to
      // get the reset values instead.
      w.memoires().MemButResReg = 0;  // settings kept as they are at quit
      w.fileList()->setMemButDelList(1);
      TestSupport::ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
      TestSupport::ctl<GroupeRadio>(w, "RadGrpCasseNom")->setSelectedIndex(2);
      // Turning the toggle on opens the appearance window in this run, so it is saved as open and
      // must reappear in the next run.
      TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->setSegmentSelectionne(true);
      WinIcDoss* ic = WinIcDoss::instance();
      TestSupport::ctl<GroupeRadio>(*ic, "RadGrpBarOutilsF")->setSelectedIndex(2);
      // The custom size 200 is put into the second radio item before that item is selected; the
      // next run checks both the item's text and the selection.
      TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->setValue(200);
      TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->setSelectedIndex(1);
      // With the automatic check on, only the clock decides: the second run, same day, sends
      // nothing, and the third, a day later, sends the request.
      App::instance()->reglages().AutoCheckUpdt = true;
    }, true);
    // The first run had no file; its existence now proves the quit wrote one.
    QVERIFY(QFile::exists(fichierPrefs()));
    // Second run, same day: values back, no update request, no first-launch warning.
    lancer([](WinMain& w) {
      // A preferences file now exists, so start-up shows no first-launch warning and the message
      // list stays empty.
      QVERIFY(Seams::shownMessages().isEmpty());
      QVERIFY(TestSupport::ctl<QCheckBox>(w, "CheckBoxPrefix")->isChecked());
      QCOMPARE(w.fileList()->memButDelList(), qint16(1));
      QCOMPARE(TestSupport::ctl<GroupeRadio>(w, "RadGrpCasseNom")->selectedIndex(), 2);
      QVERIFY(TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->segmentSelectionne());
      WinIcDoss* ic = WinIcDoss::instance(false);
      QVERIFY(ic && ic->isVisible());
      QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpBarOutilsF")->selectedIndex(), 2);
      QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->items().value(1), QString("200"));
      QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->selectedIndex(), 1);
      // The slider is enabled because the custom-size item is selected; at a first start-up, with
      // item 0, it is disabled.
      QVERIFY(TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->isEnabled());
      QVERIFY(!w.verMaJEnCours());
    }, false);
    // A day later the daily check goes out.
    WinMain::setHorlogeTest([] { return kJour.addDays(1); });
    // Same file and settings as the second run; only the one-day clock shift makes the request go
    // out.
    lancer([](WinMain& w) { QVERIFY(w.verMaJEnCours()); }, false);
  }

  // Each row appends lines to a freshly written file and names a control of the appearance window
  // and the value it must show after the next start-up; a rejected value leaves that control's
  // first-start default (toolbar 0, text size row 2, arrangement 0, icon size 32).
  void appearanceSettingsAcceptedOrIgnored_data() {
    QTest::addColumn<QStringList>("lignes");
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("attendu");
    QTest::newRow("toolbar 3 ignored") << QStringList{ligne("Barre Outils Fenetre", "3")} << "RadGrpBarOutilsF" << 0;
    QTest::newRow("toolbar 2 taken") << QStringList{ligne("Barre Outils Fenetre", "2")} << "RadGrpBarOutilsF" << 2;
    // The 9 is out of range and skipped, so the earlier accepted 2 stays in place rather than the
    // last line read.
    QTest::newRow("last accepted wins")
        << QStringList{ligne("Barre Outils Fenetre", "2"), ligne("Barre Outils Fenetre", "9")} << "RadGrpBarOutilsF"
        << 2;
    QTest::newRow("text size row 7 ignored") << QStringList{ligne("Ind Taille Txt", "7")} << "PopupTaillTxt" << 2;
    QTest::newRow("text size row 6 taken") << QStringList{ligne("Ind Taille Txt", "6")} << "PopupTaillTxt" << 6;
    QTest::newRow("arrangement 8 ignored") << QStringList{ligne("Ind Rang Txt", "8")} << "PopupRang" << 0;
    QTest::newRow("arrangement 7 taken") << QStringList{ligne("Ind Rang Txt", "7")} << "PopupRang" << 7;
    // 15 and 513 fall just outside, and 16 and 512 just inside, the accepted icon sizes.
    QTest::newRow("icon size 15 ignored") << QStringList{ligne("Val Taille Icon", "15")} << "SliderTaillicon" << 32;
    QTest::newRow("icon size 513 ignored") << QStringList{ligne("Val Taille Icon", "513")} << "SliderTaillicon" << 32;
    QTest::newRow("icon size 16 taken") << QStringList{ligne("Val Taille Icon", "16")} << "SliderTaillicon" << 16;
    QTest::newRow("icon size 512 taken") << QStringList{ligne("Val Taille Icon", "512")} << "SliderTaillicon" << 512;
    // The text 1.9 lands on index 1, so the value is not rounded up to 2.
    QTest::newRow("text position 1.9") << QStringList{ligne("Position Texte", "1.9")} << "RadGrpPosTxt" << 1;
    QTest::newRow("icon size choice 2 ignored") << QStringList{ligne("Taille Icone", "2")} << "RadGrpTaillicon" << 0;
    // Choice 1 comes before the size line that fills it, yet index 1 is selected and shows 200, so
    // the choice does not depend on the line order.
    QTest::newRow("icon size choice before the size")
        << QStringList{ligne("Taille Icone", "1"), ligne("Val Taille Icon", "200")} << "RadGrpTaillicon" << 1;
    // Only the exact text True checks the box; any other text such as yes leaves it unchecked.
    QTest::newRow("check box needs True") << QStringList{ligne("Taille Ic ignor si que Doss", "yes")}
                                          << "CheckBoxTicIgQDoss" << 0;
    QTest::newRow("check box True") << QStringList{ligne("Taille Ic ignor si que Doss", "True")}
                                    << "CheckBoxTicIgQDoss" << 1;
  }
  void appearanceSettingsAcceptedOrIgnored() {
    QFETCH(QStringList, lignes);
    QFETCH(QString, controle);
    QFETCH(int, attendu);
    // The guard keeps the call from removing a file at the root folder when DossierPref is still
    // empty.
    QFile::remove(Fncts::DossierPref.isEmpty() ? QString() : fichierPrefs());
    // The first run writes a complete file, so the appended lines come after every saved key.
    lancer([](WinMain&) {}, !QFile::exists(Fncts::DossierPref + "/" + PrefsFichier::NomFichier));
    ajouterLignes(lignes);
    lancer([&](WinMain&) {
      WinIcDoss* ic = WinIcDoss::instance(false);
      QVERIFY(ic);
      QWidget* c = ic->findChild<QWidget*>(controle);
      QVERIFY(c);
      // Starts at -1 so a control of none of the four kinds below fails the comparison.
      int valeur = -1;
      if (auto* g = qobject_cast<GroupeRadio*>(c)) valeur = g->selectedIndex();
      else if (auto* p = qobject_cast<QComboBox*>(c)) valeur = p->currentIndex();
      else if (auto* s = qobject_cast<QSlider*>(c)) valeur = s->value();
      else if (auto* b = qobject_cast<QCheckBox*>(c)) valeur = b->isChecked() ? 1 : 0;
      QCOMPARE(valeur, attendu);
      // For the custom-size choice, its item must hold the loaded size and the controls it depends
      // on must be enabled.
      if (controle == "RadGrpTaillicon" && attendu == 1) {
        QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->items().value(1), QString("200"));
        QVERIFY(TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->isEnabled());
        QVERIFY(TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->isEnabled());
      }
    }, false);
  }

  // Whatever the file holds, the appearance window ends up on the screen, and
  // no sum on the way overflows (the sanitizer run fails on one).
  void extremeAppearanceWindowFrameIsPulledOnScreen_data() {
    // The saved frame of the appearance window, two comma-separated integers written into the file
    // as they stand.
    QTest::addColumn<QString>("cadre");
    QTest::newRow("32-bit maximum") << "2147483647,2147483647";
    QTest::newRow("32-bit minimum") << "-2147483648,-2147483648";
    QTest::newRow("beyond 16 bits") << "70000,-70000";
    QTest::newRow("near the 16-bit edge") << "32767,32767";
  }
  void extremeAppearanceWindowFrameIsPulledOnScreen() {
    QFETCH(QString, cadre);
    QFile::remove(Fncts::DossierPref.isEmpty() ? QString() : fichierPrefs());
    // The appearance window is opened in the first run so that the second run shows it and its
    // frame can be checked.
    lancer([](WinMain& w) { TestSupport::ctl<BoutonSegment>(w, "SegButtWinIcDoss")->setSegmentSelectionne(true); },
           !QFile::exists(Fncts::DossierPref + "/" + PrefsFichier::NomFichier));
    // Appended after the saved frame line, so the start-up reads this extreme value after the one
    // written at quit.
    ajouterLignes({ligne("Fenetre WinIcDoss", cadre.toLatin1().constData())});
    lancer([](WinMain&) {
      WinIcDoss* ic = WinIcDoss::instance(false);
      QVERIFY(ic && ic->isVisible());
      // The screen size the checks assume; the whole frame must fall inside it, not just its
      // corner.
      const QRect ecran(0, 0, 1920, 1080);
      QVERIFY2(ecran.contains(ic->geometry()), qPrintable(QString("%1,%2 %3x%4").arg(ic->x()).arg(ic->y())
                                                             .arg(ic->width()).arg(ic->height())));
    }, false);
  }

  void resetModeAtQuitStoresTheResetValues() {
    QFile::remove(Fncts::DossierPref.isEmpty() ? QString() : fichierPrefs());
    // With MemButResReg at 1 the values changed in this run are not the ones saved: the next run
    // finds the check box off and the toolbar choice back at 0.
    lancer([](WinMain& w) {
      w.memoires().MemButResReg = 1;
      TestSupport::ctl<QCheckBox>(w, "CheckBoxPrefix")->setChecked(true);
      TestSupport::ctl<GroupeRadio>(*WinIcDoss::instance(), "RadGrpBarOutilsF")->setSelectedIndex(2);
    }, !QFile::exists(Fncts::DossierPref + "/" + PrefsFichier::NomFichier));
    lancer([](WinMain& w) {
      QVERIFY(!TestSupport::ctl<QCheckBox>(w, "CheckBoxPrefix")->isChecked());
      QCOMPARE(TestSupport::ctl<GroupeRadio>(*WinIcDoss::instance(), "RadGrpBarOutilsF")->selectedIndex(), 0);
    }, false);
  }

  // Only a first start-up, with no quit, so the appearance window keeps the values it is built
  // with.
  void firstStartUpValuesOfTheAppearanceWindow() {
    raz();
    QFile::remove(Fncts::DossierPref.isEmpty() ? QString() : fichierPrefs());
    WinMain w;
    w.crochets.Quitter = [] {};
    // No preferences file exists, so the first-launch warning appears and needs this answer.
    Seams::pushMessageAnswer("Ok");
    w.Event_Opening();
    WinIcDoss* ic = WinIcDoss::instance(false);
    QVERIFY(ic);
    QCOMPARE(TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->value(), 32);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->items().value(1), QString("32"));
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->currentText(), QString("12"));
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupRang")->currentIndex(), 0);
    // At a first start-up the size, check box and text controls are disabled while the toolbar
    // group is enabled.
    QVERIFY(!TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->isEnabled());
    QVERIFY(!TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->isEnabled());
    QVERIFY(!TestSupport::ctl<QComboBox>(*ic, "PopupTaillTxt")->isEnabled());
    QVERIFY(!TestSupport::ctl<QComboBox>(*ic, "PopupRang")->isEnabled());
    QVERIFY(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpBarOutilsF")->isEnabled());
    // The window is created but stays hidden because its toggle is off.
    QVERIFY(!ic->isVisible());
    // Docked beside the main window at its first frame (20, 60, 860 x 640).
    QCOMPARE(w.geometry(), QRect(20, 60, 860, 640));
    // Worked example: x is 20 + 860 + 10 = 890 and y is 60 + 640 - 404 - 48 = 248.
    QCOMPARE(ic->geometry().topLeft(), QPoint(20 + 860 + 10, 60 + 640 - 404 - 48));
  }
};

QTEST_MAIN(TstWinMainPrefs)
#include "tst_winmain_prefs.moc"
