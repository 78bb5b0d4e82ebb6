// The extension table editor and the date chooser opened from the running
// program's toggles: a date chosen in the chooser is the date a processing
// pass writes; the built-in table's two identical rows are reported once
// through the editor, and the table written back has 84 rows.
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>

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
};

QTEST_MAIN(TstIntegFenetres)
#include "tst_integ_fenetres.moc"
