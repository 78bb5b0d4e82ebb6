// The extension table editor and the date chooser opened from the running
// program's toggles: a date chosen in the chooser is the date a processing
// pass writes; the built-in table's two identical rows are reported once
// through the editor, and the table written back has 84 rows. While a modal
// window is open, every route to a quit is refused with one beep.
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <array>

#include "Programme.h"
#include "texts/Localisation.h"
#include "widgets/BoutonSegment.h"
#include "windows/SelecteurDateHeure.h"

using TestSupport::ctl;
using TestSupport::TempTree;

class TstIntegFenetres : public QObject {
  Q_OBJECT
  Integ::Programme prog;

 private slots:
  void initTestCase() {
    Seams::installSoundSink();
    prog.demarrer();
  }
  void init() { QVERIFY(prog.commencerTest()); }
  void cleanup() { prog.finirTest(); }

  void passeApresChoixDeDate() {
    TempTree t;
    const QString f = t.makeFile("d/rapport.txt", "r");
    {
      QFile h(f);
      QVERIFY(h.open(QIODevice::ReadWrite));
      QVERIFY(h.setFileTime(QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC), QFileDevice::FileModificationTime));
    }
    prog.win().fileList()->ActButtAddFich(f);
    QVERIFY(prog.attendreRepos());

    QDateTime choisie;
    bool occupe = false;
    TestSupport::pendantModale("WinCalend", [&](QWidget& w) {
      occupe = !Fncts::DrapMenu;
      ctl<QComboBox>(w, "PopupYear")->setCurrentIndex(2001 - 1904);
      ctl<QComboBox>(w, "PopupMonth")->setCurrentIndex(2);  // March
      ctl<SelecteurDateHeure>(w, "DateTimePickT")->calendrier()->setSelectedDate(QDate(2001, 3, 14));
      const QList<QLineEdit*> champs = w.findChildren<QLineEdit*>("TextFieldHrMnSc");
      const char* valeurs[3] = {"7", "8", "9"};
      for (QLineEdit* c : champs) {
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, valeurs[c->property("index").toInt()]);
      }
      choisie = ctl<SelecteurDateHeure>(w, "DateTimePickT")->dateTime();
      QTest::mouseClick(ctl<QPushButton>(w, "PushBtnValid"), Qt::LeftButton);
    });
    prog.cliquer("SegButtCalend");
    QVERIFY(occupe);
    QCOMPARE(choisie, QDateTime(QDate(2001, 3, 14), QTime(7, 8, 9)));
    QCOMPARE(prog.win().memoires().DateModifFich, choisie);
    QCOMPARE(prog.ctl<GroupeRadio>("RadGrpModifDate")->selectedIndex(), 1);
    QVERIFY(!prog.ctl<BoutonSegment>("SegButtCalend")->segmentSelectionne());
    QVERIFY(prog.attendreRepos());
    QVERIFY(Fncts::DrapMenu);

    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(QFileInfo(f).lastModified(), choisie);
    prog.choisir("RadGrpModifDate", 0);
  }

  void tableParDefautDansLEditeur() {
    AppReglages& r = App::instance()->reglages();
    const QStringList ext = r.TabExt, type = r.TabType, creat = r.TabCreat;
    int dialogues = -1;
    TestSupport::pendantModale("WinExt", [&](QWidget& w) {
      QVERIFY(prog.ctl<BoutonSegment>("SegButtListExt")->segmentSelectionne());
      Seams::pushMessageAnswer(Localisation::Btn_ResetList());
      QTest::mouseClick(ctl<QPushButton>(w, "PushButtDefTab"), Qt::LeftButton);
      QCOMPARE(ctl<QTableWidget>(w, "ListBoxTabExt")->rowCount(), 85);
      Seams::shownMessages().clear();
      Seams::pushMessageAnswer(Localisation::Btn_Supp() + " 2");
      QTest::mouseClick(ctl<QPushButton>(w, "PushButtValFerme"), Qt::LeftButton);
      dialogues = int(Seams::shownMessages().size());
    });
    prog.cliquer("SegButtListExt");
    QCOMPARE(dialogues, 1);
    QVERIFY(Seams::shownMessages().first().message.startsWith(Localisation::Txt_CombiExisteDeja()));
    QCOMPARE(r.TabExt.size(), 84);
    QCOMPARE(r.TabType.size(), 84);
    QCOMPARE(r.TabCreat.size(), 84);
    QVERIFY(!prog.ctl<BoutonSegment>("SegButtListExt")->segmentSelectionne());
    QVERIFY(prog.attendreRepos());
    QVERIFY(Fncts::DrapMenu);
    r.TabExt = ext;
    r.TabType = type;
    r.TabCreat = creat;
  }

  // At rest, a modal window open (the preferences, the extension table
  // editor, the date chooser): each route to a quit, taken twice, is refused
  // with one beep each time, as the window manager's close of the main window
  // is: the quit key typed in the modal window (it has no menu bar) or in
  // the main window it blocks (Qt drops a key typed there), "Fichier →
  // Quitter". The windows stay, the quit is not accepted, and the modal
  // window then closes by its cancel button as usual.
  void quitterSousFenetreModale_data() {
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QString>("annuler");  // its cancel button
    QTest::addColumn<QString>("voie");
    const QList<std::array<const char*, 2>> fenetres = {
        {"WinPrefs", "PushButtAnnuler"}, {"WinExt", "PushButtAnnuler"}, {"WinCalend", "PushBtnAnnul"}};
    for (const auto& [fenetre, annuler] : fenetres)
      for (const char* voie : {"Ctrl+Q in it", "Ctrl+Q in the main window", "Quitter", "title bar"})
        QTest::addRow("%s, %s", fenetre, voie) << fenetre << annuler << voie;
  }
  void quitterSousFenetreModale() {
    QFETCH(QString, fenetre);
    QFETCH(QString, annuler);
    QFETCH(QString, voie);
    WinMain& principale = prog.win();
    bool vue = false, active = false, ouverte = false, quitteAcceptee = true;
    int bips = -1;
    TestSupport::pendantModale(fenetre, [&](QWidget& w) {
      vue = true;
      active = QTest::qWaitForWindowActive(&w);
      for (int fois = 0; fois < 2; ++fois) {
        if (voie == "Ctrl+Q in it") QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        else if (voie == "Ctrl+Q in the main window") QTest::keyClick(&principale, Qt::Key_Q, Qt::ControlModifier);
        else if (voie == "Quitter") App::instance()->MenuAction("FichierQuitter")->trigger();
        else principale.fermetureDemandee();  // what the window manager's close comes to
      }
      bips = Seams::soundSink()->beeps;
      ouverte = w.isVisible() && principale.isVisible();
      quitteAcceptee = App::instance()->DrapOkQuit;
      QTest::mouseClick(ctl<QPushButton>(w, annuler.toLatin1().constData()), Qt::LeftButton);
    });
    if (fenetre == "WinPrefs") QVERIFY(prog.commande("ApplePrefs"));
    else prog.cliquer(fenetre == "WinExt" ? "SegButtListExt" : "SegButtCalend");
    QTRY_VERIFY_WITH_TIMEOUT(vue, TestSupport::kAttenteMs);
    QVERIFY(prog.attendreRepos());
    QVERIFY(active);
    QCOMPARE(bips, 2);
    QVERIFY(ouverte);
    QVERIFY(!quitteAcceptee);
    QVERIFY(principale.isVisible());
  }
};

QTEST_MAIN(TstIntegFenetres)
#include "tst_integ_fenetres.moc"
