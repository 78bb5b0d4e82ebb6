// The application shell against the real main window and folder-window
// appearance window: every control it drives is found by name, and the busy
// state and the menu state act on them.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tools/WinIcDoss.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "widgets/BoutonSegment.h"
#include "widgets/GroupeRadio.h"

// Each test gets a fresh WinMain with its own menu bar from init and deletes it in cleanup, so w_
// is valid only between those two calls and no window state carries over from one test to the
// next.
class TstAppWinMain : public QObject {
  Q_OBJECT
  WinMain* w_ = nullptr;

  // Looks up a descendant of the main window by object name and returns null when no child has
  // that name.
  QWidget* w(const char* n) const { return w_->findChild<QWidget*>(n); }

 private slots:
  // Earlier fakes are cleared and both flags are set before the window is built, so its
  // constructor and the menu bar see the idle state (DrapMenu true) that the tests start from.
  void init() {
    Seams::resetAll();
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
    w_ = new WinMain;
    // The bar comes from the MenuBar1 singleton; mainWindowCommandsAreAvailable reads its actions
    // through App.
    w_->setMenuBar(MenuBar1::instance()->creerPour(w_));
  }
  void cleanup() {
    // The window goes first, then the seams and flags are put back to their off state, so the next
    // init starts from the same ground.
    delete w_;
    Seams::resetAll();
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
  }

  // Constructing WinMain registers it with App under "WinMain", which the first check proves; the
  // folder appearance window is then fetched through App and searched the same way.
  void everyDrivenControlExists() {
    QCOMPARE(App::instance()->fenetre("WinMain"), w_);
    for (const char* n :
         {"PushButtPressPapList", "PushButtReordNoList", "SegButtWinIcDoss", "PushButtHash", "PushButtInfo",
          "PushButtAddDoss", "PushButtAddFich", "PushButtDelElt", "PushButtDelList", "LabPopArwDelList",
          "CheckBoxAliasOrg", "CheckBoxContDoss", "TextFieldNivSsDoss", "CheckBoxListSsDoss", "CheckBoxListInvis",
          "CheckBoxRemplTxt", "TextFieldRechTxt", "TextFieldRemplTxt", "UpDwnArrMtPSfix", "TextFieldMtPSfix",
          "UpDwnArrAjPSfix", "TextFieldAjPSfix", "CheckBoxPrefix", "TextFieldPrefix", "CheckBoxSuffix",
          "TextFieldSuffix", "CheckBoxEpureNom", "CheckBoxCasseSbl", "RadGrpCasseNom", "RadGrpModifDate",
          "RadGrpAjoutExt", "RadGrpCasseExt", "RadGrpMasqueExt", "RadGrpVerrouil", "SegButtListExt",
          "TextFieldAjoutExt", "SegButtCalend", "UpDwnArrSec", "TextFieldSec", "CheckBoxMajIcFinder",
          "PushButtResetReg", "LabPopArwResetReg", "SegButtWinClDoss", "SegButtWinAlDoss", "SegButtWinBtmod",
          "PushButtTraiter", "ProgWheelTt"})
      QVERIFY2(w_->findChild<QWidget*>(n), n);
    QWidget* ic = App::instance()->fenetre("WinIcDoss", true);
    QVERIFY(ic);
    for (const char* n : {"RadGrpBarOutilsF", "RadGrpPosTxt", "RadGrpAffInfoF", "RadGrpApIcon", "RadGrpTaillTxt",
                          "PopupTaillTxt", "RadGrpRang", "PopupRang", "RadGrpTaillicon", "CheckBoxTicIgQDoss",
                          "SliderTaillicon"})
      QVERIFY2(ic->findChild<QWidget*>(n), n);
    // The toggles read as segment 0 through their checked state.
    QVERIFY(w_->findChild<QWidget*>("SegButtWinClDoss")->property("checked").isValid());
  }

  // Checks that the busy state reaches the appearance window as well as the main window, and that
  // PopupTaillTxt depends on both: it is enabled only when idle and RadGrpTaillTxt is on index 1.
  void busyStateOnTheRealWindows() {
    QWidget* ic = App::instance()->fenetre("WinIcDoss", true);
    auto* taille = ic->findChild<GroupeRadio*>("RadGrpTaillTxt");
    QVERIFY(taille);
    taille->setSelectedIndex(1);
    // DrapMenu false is the busy state; diffuser pushes the current state to the registered
    // windows, which do not react until it is called.
    Fncts::DrapMenu = false;
    Occupation::instance().diffuser();
    QCOMPARE(w_->findChild<QPushButton*>("PushButtTraiter")->text(), "Arrêter");
    QVERIFY(w_->findChild<QPushButton*>("PushButtTraiter")->isEnabled());
    QVERIFY(!w_->findChild<QWidget*>("PushButtAddFich")->isEnabled());
    QVERIFY(!w_->findChild<QWidget*>("RadGrpCasseNom")->isEnabled());
    QVERIFY(!ic->findChild<QWidget*>("PopupTaillTxt")->isEnabled());
    // The file list stays usable while busy, and PushButtTraiter becomes the stop button.
    QVERIFY(w_->findChild<QWidget*>("ListBoxFich")->isEnabled());
    Fncts::DrapMenu = true;
    Occupation::instance().diffuser();
    QCOMPARE(w_->findChild<QPushButton*>("PushButtTraiter")->text(), "Traiter");
    QVERIFY(w_->findChild<QWidget*>("PushButtAddFich")->isEnabled());
    QVERIFY(ic->findChild<QWidget*>("PopupTaillTxt")->isEnabled());  // its group on index 1
    // Back on index 0, the popup goes off again even though the program is idle.
    taille->setSelectedIndex(0);
    Occupation::instance().diffuser();
    QVERIFY(!ic->findChild<QWidget*>("PopupTaillTxt")->isEnabled());
  }

  void busyStateMainWindow() {
    // With the folder box checked, TextFieldNivSsDoss depends only on the busy state here;
    // busyStateFolderOption covers the box itself.
    w_->findChild<QCheckBox*>("CheckBoxContDoss")->setChecked(true);
    // The sequence false, true, false checks both directions, including going busy again after
    // being idle.
    for (bool D : {false, true, false}) {
      Fncts::DrapMenu = D;
      Occupation::instance().diffuser();
      for (const char* n : {"PushButtPressPapList", "PushButtHash", "PushButtAddFich", "CheckBoxContDoss",
                            "TextFieldNivSsDoss", "CheckBoxRemplTxt", "RadGrpVerrouil", "TextFieldSec",
                            "PushButtResetReg", "SegButtWinClDoss", "SegButtWinAlDoss", "SegButtWinBtmod",
                            "SegButtListExt", "SegButtCalend"})
        QVERIFY2(w(n)->isEnabled() == D, n);
      // isVisibleTo is used because the window is never shown in this test, so isVisible would be
      // false in both states.
      QCOMPARE(w("LabPopArwDelList")->isVisibleTo(w_), D);
      QCOMPARE(w("LabPopArwResetReg")->isVisibleTo(w_), D);
      // Off on this platform.
      for (const char* n : {"SegButtWinIcDoss", "CheckBoxMajIcFinder"})
        QVERIFY2(!w(n)->isEnabled(), n);
      QVERIFY(w("PushButtTraiter")->isEnabled());
      QVERIFY(w("ListBoxFich")->isEnabled());
      QCOMPARE(w_->findChild<QPushButton*>("PushButtTraiter")->text(), D ? "Traiter" : "Arrêter");
    }
  }

  // When idle, the sub-folder depth and listing options follow CheckBoxContDoss: off when it is
  // unchecked, on when it is checked.
  void busyStateFolderOption() {
    Fncts::DrapMenu = true;
    w_->findChild<QCheckBox*>("CheckBoxContDoss")->setChecked(false);
    Occupation::instance().diffuser();
    for (const char* n : {"TextFieldNivSsDoss", "CheckBoxListSsDoss", "CheckBoxListInvis"})
      QVERIFY(!w(n)->isEnabled());
    w_->findChild<QCheckBox*>("CheckBoxContDoss")->setChecked(true);
    Occupation::instance().diffuser();
    for (const char* n : {"TextFieldNivSsDoss", "CheckBoxListSsDoss", "CheckBoxListInvis"})
      QVERIFY(w(n)->isEnabled());
  }

  void busyStateAppearanceWindow() {
    // Passing false still returns the appearance window, because it was built together with the
    // main window.
    auto* ic = qobject_cast<WinIcDoss*>(App::instance()->fenetre("WinIcDoss", false));
    QVERIFY(ic);  // made with the main window, hidden
    QVERIFY(!ic->isVisible());
    // RadGrpTaillTxt is still on index 0 in this fresh window, while the icon-size group is moved
    // to index 1 so that the slider is enabled.
    ic->findChild<GroupeRadio*>("RadGrpTaillicon")->setSelectedIndex(1);
    Fncts::DrapMenu = true;
    Occupation::instance().diffuser();
    QVERIFY(!ic->findChild<QWidget*>("PopupTaillTxt")->isEnabled());  // its group on index 0
    QVERIFY(ic->findChild<QWidget*>("SliderTaillicon")->isEnabled());  // its group on index 1
    QVERIFY(ic->findChild<QWidget*>("RadGrpBarOutilsF")->isEnabled());
    // Going busy disables the appearance controls too, whatever their groups' indexes.
    Fncts::DrapMenu = false;
    Occupation::instance().diffuser();
    QVERIFY(!ic->findChild<QWidget*>("SliderTaillicon")->isEnabled());
    QVERIFY(!ic->findChild<QWidget*>("RadGrpBarOutilsF")->isEnabled());
  }

  void focusComesBackAfterABusySpell() {
    // The window must be active, or hasFocus stays false even for a focused field.
    w_->show();
    QApplication::setActiveWindow(w_);
    QVERIFY(QTest::qWaitForWindowActive(w_, TestSupport::kAttenteMs));
    auto* champ = w_->findChild<QLineEdit*>("TextFieldRechTxt");
    const QString avant = champ->text();
    champ->setFocus();
    QTest::keyClicks(champ, "a");
    FileList* liste = w_->fileList();
    // occuper disables the focused field and so takes its focus; liberer gives the focus back to
    // it, and the typed "b" landing after "a" shows the field really has it again.
    liste->occuper();  // the key started a preview pass
    QVERIFY(!champ->isEnabled());
    QVERIFY(!champ->hasFocus());
    liste->liberer();  // the pass ended
    QVERIFY(champ->hasFocus());
    QTest::keyClicks(champ, "b");
    QCOMPARE(champ->text(), avant + "ab");

    // The user put the focus elsewhere while busy: it stays there.
    liste->occuper();
    QWidget* bouton = w("PushButtTraiter");  // stays usable while busy
    QVERIFY(QApplication::focusWidget() != bouton);
    // Focus moved by hand while busy is kept: liberer restores the earlier field only when nobody
    // moved the focus.
    bouton->setFocus();
    liste->liberer();
    QVERIFY(bouton->hasFocus());
  }

  void windowsRegisteredLaterReachTheMainWindow() {
    App* app = App::instance();
    auto* ext = w_->findChild<BoutonSegment*>("SegButtListExt");
    auto* cal = w_->findChild<BoutonSegment*>("SegButtCalend");
    // The toggles are enabled even before any window is registered; clicking them then only leaves
    // them unselected.
    Occupation::instance().diffuser();
    QVERIFY(ext->isEnabled() && cal->isEnabled());
    // Without such windows the toggles do nothing.
    QTest::mouseClick(ext, Qt::LeftButton);
    QTest::mouseClick(cal, Qt::LeftButton);
    QVERIFY(!ext->segmentSelectionne() && !cal->segmentSelectionne());
    // The extension table editor and the date chooser, as the start-up registers them.
    int editions = 0;
    // App is a singleton, so both callbacks are removed at the end of the test; otherwise later
    // tests would still reach these lambdas.
    app->setModalWindow("WinExt", [&] { ++editions; });
    const QDateTime choisie(QDate(2020, 2, 29), QTime(12, 34, 56));
    QDateTime initiale;
    app->setChoixDate([&](const QDateTime& d, bool, const QPoint&) -> std::optional<QDateTime> {
      initiale = d;
      return choisie;
    });
    Occupation::instance().diffuser();
    QVERIFY(ext->isEnabled() && cal->isEnabled());
    QTest::mouseClick(ext, Qt::LeftButton);
    QCOMPARE(editions, 1);
    QVERIFY(!ext->segmentSelectionne());
    const QDateTime avant = w_->memoires().DateModifFich;
    // The date chooser receives the current DateModifFich, its result is stored there, and
    // RadGrpModifDate switches to index 1; the toggle then drops back to unselected.
    QTest::mouseClick(cal, Qt::LeftButton);
    QCOMPARE(initiale, avant);
    QCOMPARE(w_->memoires().DateModifFich, choisie);
    QCOMPARE(w_->findChild<GroupeRadio*>("RadGrpModifDate")->selectedIndex(), 1);
    QVERIFY(!cal->segmentSelectionne());
    app->setModalWindow("WinExt", {});
    app->setChoixDate({});
  }

  void mainWindowCommandsAreAvailable() {
    // Refreshes the menu's enabled state; in the idle state from init the window's commands are on
    // and only FichierStop is off.
    App::instance()->Event_MenuBarSelected();
    for (const char* n : {"FichierAddFich", "FichierAddDoss", "FichierTraiter", "AppleVMaJ", "WinProgMenu",
                          "WinTteFenPplan", "AideAide", "AppleDon"})
      QVERIFY2(App::instance()->MenuAction(n)->isEnabled(), n);
    QVERIFY(!App::instance()->MenuAction("FichierStop")->isEnabled());
  }
};

QTEST_MAIN(TstAppWinMain)
#include "tst_appwinmain.moc"
