// Two runs of the main window: what the user left at quit is what the next
// start shows, through the real preferences file.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QStandardPaths>
#include <QtTest>

#include "app/App.h"
#include "app/UpdateCheck.h"
#include "demarrage/Demarrage.h"
#include "mainwindow/WinMain.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tools/WinIcDoss.h"
#include "util/FnctsFlags.h"
#include "widgets/BoutonSegment.h"
#include "widgets/GroupeRadio.h"

namespace {
// Path of the preferences file under the generic config location; both runs read and write this
// same file.
QString fichierPrefs() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/fr.Quenby.Brindlemorrow Datas/Brindlemorrow Prefs.txt";
}

// Starts a window as the program starts: tools registered, each quit request counted in `*quitter`
// instead of ending the process, then the opening; any queued answers left unused are drained so
// none answers a box later in the test.
void demarrer(WinMain& w, int* quitter) {
  Demarrage::enregistrerOutils(*App::instance());  // as at start-up: the tools before the load
  w.crochets.Quitter = [quitter] { ++*quitter; };
  Seams::pushMessageAnswer("Ok");  // the first-launch warning, when shown
  w.Event_Opening();
  while (Seams::hasMessageAnswer()) Seams::takeMessageAnswer();
}

// Lines of the preferences file, or an empty list when it cannot be opened; chop(1) drops the last
// character, so "a\nb\n" splits into two lines rather than three with an empty one.
QStringList lignes() {
  QFile f(fichierPrefs());
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString t = QString::fromUtf8(f.readAll());
  t.chop(1);
  return t.split(u'\n');
}
}  // namespace

class TstPrefsSession : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before any window is made, so every sound and the update check of both runs go to
  // these.
  void initTestCase() {
    Seams::installSoundSink();
    Fncts::setBaseVerMaJ("https://127.0.0.1:1");
  }
  void deuxLancements();
};

// First run: change settings, close, check the file; then reset the global state; second run:
// every change must come back from the file.
void TstPrefsSession::deuxLancements() {
  int quitter = 0;
  {
    WinMain w;
    demarrer(w, &quitter);
    QVERIFY(QFileInfo::exists(QFileInfo(fichierPrefs()).path()));
    App* app = App::instance();
    app->reglages().DejaDonne = true;  // no donation reminder at the next start
    app->reglages().TnrmCryptHash = "MD5";
    w.memoires().MemButResReg = 0;  // keep the renaming settings at quit
    TestSupport::ctl<QCheckBox>(w, "CheckBoxAliasOrg")->setChecked(false);
    TestSupport::ctl<QCheckBox>(w, "CheckBoxContDoss")->setChecked(true);
    TestSupport::ctl<QLineEdit>(w, "TextFieldNivSsDoss")->setText("3");
    TestSupport::ctl<QCheckBox>(w, "CheckBoxSuffix")->setChecked(true);
    TestSupport::ctl<GroupeRadio>(w, "RadGrpCasseNom")->setSelectedIndex(3);
    TestSupport::ctl<GroupeRadio>(w, "RadGrpVerrouil")->setSelectedIndex(2);
    TestSupport::ctl<QLineEdit>(w, "TextFieldMtPSfix")->setText("-4");
    TestSupport::ctl<QLineEdit>(w, "TextFieldPrefix")->setText("IMG_:::");
    WinIcDoss* ic = WinIcDoss::instance();
    TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->setValue(200);
    TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->setSelectedIndex(1);
    TestSupport::ctl<QComboBox>(*ic, "PopupRang")->setCurrentIndex(5);
    TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->setChecked(true);
    w.setGeometry(QRect(150, 120, 900, 700));
    // The close is expected to return false, yet the preferences are written by then, as the next
    // checks show.
    QVERIFY(!w.close());
    // The whole file is 77 lines, and each setting is a "name :@: value" line, here the radio
    // index 3 and the slider value 200.
    QCOMPARE(lignes().size(), 77);
    QVERIFY(lignes().contains("Casse Nom :@: 3"));
    QVERIFY(lignes().contains("Val Taille Icon :@: 200"));
  }
  // The singleton and the start-up flags are cleared so the second window starts as a new process
  // would, reading everything back from the file.
  App::resetInstance();
  Fncts::AinitProg = false;
  Fncts::DrapMenu = false;
  {
    WinMain w;
    // Count taken before the start, so the comparison below sees only the boxes shown during this
    // start.
    const int messages = Seams::shownMessages().size();
    demarrer(w, &quitter);
    QCOMPARE(Seams::shownMessages().size(), messages);  // neither the warning nor the reminder
    QCOMPARE(App::instance()->reglages().TnrmCryptHash, QString("MD5"));
    QVERIFY(!TestSupport::ctl<QCheckBox>(w, "CheckBoxAliasOrg")->isChecked());
    QVERIFY(TestSupport::ctl<QCheckBox>(w, "CheckBoxContDoss")->isChecked());
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldNivSsDoss")->text(), QString("3"));
    QVERIFY(TestSupport::ctl<QCheckBox>(w, "CheckBoxSuffix")->isChecked());
    QCOMPARE(TestSupport::ctl<GroupeRadio>(w, "RadGrpCasseNom")->selectedIndex(), 3);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(w, "RadGrpVerrouil")->selectedIndex(), 2);
    // Both the stored value and the field's text are checked, since the field shows what was read
    // into the memory.
    QCOMPARE(int(w.memoires().MtPSfix), -4);
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldMtPSfix")->text(), QString("-4"));
    QCOMPARE(TestSupport::ctl<QLineEdit>(w, "TextFieldPrefix")->text(), QString("IMG_:::"));
    QCOMPARE(w.memoires().MemButResReg, qint16(0));
    WinIcDoss* ic = WinIcDoss::instance();
    QCOMPARE(TestSupport::ctl<QSlider>(*ic, "SliderTaillicon")->value(), 200);
    QCOMPARE(TestSupport::ctl<GroupeRadio>(*ic, "RadGrpTaillicon")->selectedIndex(), 1);
    QCOMPARE(TestSupport::ctl<QComboBox>(*ic, "PopupRang")->currentIndex(), 5);
    QVERIFY(TestSupport::ctl<QCheckBox>(*ic, "CheckBoxTicIgQDoss")->isChecked());
    QCOMPARE(w.geometry(), QRect(150, 120, 900, 700));
  }
}

// A full GUI application, since real windows and widgets are created.
QTEST_MAIN(TstPrefsSession)
#include "tst_prefssession.moc"
