// The application shell against the real main window and folder-window
// appearance window: every control it drives is found by name, and the busy
// state and the menu state act on them.
#include <QAction>
#include <QPushButton>
#include <QtTest>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "widgets/GroupeRadio.h"
#include "mainwindow/WinMain.h"
#include "platform/Seams.h"
#include "tools/WinIcDoss.h"
#include "util/FnctsFlags.h"

class TstAppWinMain : public QObject {
  Q_OBJECT
  WinMain* w_ = nullptr;

 private slots:
  void init() {
    Seams::resetAll();
    Fncts::AinitProg = true;
    Fncts::DrapMenu = true;
    w_ = new WinMain;
    w_->setMenuBar(MenuBar1::instance()->creerPour(w_));
  }
  void cleanup() {
    delete w_;
    Seams::resetAll();
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
  }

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

  void busyStateOnTheRealWindows() {
    QWidget* ic = App::instance()->fenetre("WinIcDoss", true);
    auto* taille = ic->findChild<GroupeRadio*>("RadGrpTaillTxt");
    QVERIFY(taille);
    taille->setSelectedIndex(1);
    Fncts::DrapMenu = false;
    App::instance()->EnableMenuBoutons();
    QCOMPARE(w_->findChild<QPushButton*>("PushButtTraiter")->text(), "Arrêter");
    QVERIFY(w_->findChild<QPushButton*>("PushButtTraiter")->isEnabled());
    QVERIFY(!w_->findChild<QWidget*>("PushButtAddFich")->isEnabled());
    QVERIFY(!w_->findChild<QWidget*>("RadGrpCasseNom")->isEnabled());
    QVERIFY(!ic->findChild<QWidget*>("PopupTaillTxt")->isEnabled());
    QVERIFY(w_->findChild<QWidget*>("ListBoxFich")->isEnabled());
    Fncts::DrapMenu = true;
    App::instance()->EnableMenuBoutons();
    QCOMPARE(w_->findChild<QPushButton*>("PushButtTraiter")->text(), "Traiter");
    QVERIFY(w_->findChild<QWidget*>("PushButtAddFich")->isEnabled());
    QVERIFY(ic->findChild<QWidget*>("PopupTaillTxt")->isEnabled());  // its group on index 1
    taille->setSelectedIndex(0);
    App::instance()->EnableMenuBoutons();
    QVERIFY(!ic->findChild<QWidget*>("PopupTaillTxt")->isEnabled());
  }

  void mainWindowCommandsAreAvailable() {
    App::instance()->Event_MenuBarSelected();
    for (const char* n : {"FichierAddFich", "FichierAddDoss", "FichierTraiter", "AppleVMaJ", "WinProgMenu",
                          "WinTteFenPplan", "AideAide", "AppleDon"})
      QVERIFY2(App::instance()->MenuAction(n)->isEnabled(), n);
    QVERIFY(!App::instance()->MenuAction("FichierStop")->isEnabled());
  }
};

QTEST_MAIN(TstAppWinMain)
#include "tst_appwinmain.moc"
