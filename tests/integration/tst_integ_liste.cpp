// The list and the engine together: rows sorted by a header click and
// renumbered, the numbering then applied on disk; files added while the list
// shows the result of a pass; rows removed before a pass.
#include <QHeaderView>
#include <QTableView>

#include "Programme.h"
#include "engine/Apercu.h"

using TestSupport::treeContents;
using TestSupport::readFile;
using TestSupport::entryNames;
using TestSupport::TempTree;

class TstIntegListe : public QObject {
  Q_OBJECT
  Integ::Programme prog;

  void ajouter(const QString& f) {
    Seams::pushFileAnswer(f);
    QVERIFY(prog.commande("FichierAddFich"));
    QVERIFY(prog.attendreRepos());
  }
  int rangeeParNom(const QString& chemin) const { return prog.rangeeDe(chemin); }

 private slots:
  void initTestCase() {
    Seams::installSoundSink();
    prog.demarrer();
  }
  void init() {
    QVERIFY(prog.commencerTest());
    prog.win().fileList()->setMemButDelList(0);
  }
  void cleanup() { prog.finirTest(); }

  // Sorted on the path column, descending, then renumbered: "c" gets 1.
  void triPuisRenumerotation() {
    TempTree t;
    for (const char* n : {"a", "b", "c"}) t.makeFile(QString("d/%1.txt").arg(n), n);
    for (const char* n : {"a", "b", "c"}) ajouter(t.path(QString("d/%1.txt").arg(n)));
    QHeaderView* h = TestSupport::ctl<QTableView>(prog.win(), "ListBoxFich")->horizontalHeader();
    // Clicks on "Chemin" until it sorts descending (the first click may sort ascending).
    auto clic = [&] {
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                        QPoint(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2));
    };
    for (int i = 0; i < 2; ++i) {
      if (h->sortIndicatorSection() == 1 && h->sortIndicatorOrder() == Qt::DescendingOrder) break;
      clic();
      QVERIFY(prog.attendreRepos());
    }
    QCOMPARE(h->sortIndicatorSection(), 1);
    QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(prog.modele().rangee(0).chemin, t.path("d/c.txt"));
    prog.cliquer("PushButtReordNoList");
    QVERIFY(prog.attendreRepos());
    prog.saisir("TextFieldSuffix", "-::");
    prog.cocher("CheckBoxSuffix", true);
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().rangee(rangeeParNom(t.path("d/c.txt"))).nomComplet, QString("c-01.txt"));
    QCOMPARE(prog.modele().rangee(rangeeParNom(t.path("d/a.txt"))).nomComplet, QString("a-03.txt"));
    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(entryNames(t.path("d")), QStringList({"a-03.txt", "b-02.txt", "c-01.txt"}));
    QCOMPARE(readFile(t.path("d/c-01.txt")), QByteArray("c"));
    QCOMPARE(readFile(t.path("d/a-03.txt")), QByteArray("a"));
  }

  // After a pass, a file added waits for a fresh preview of the rows; the
  // next pass renames the new one and leaves the processed ones as they are.
  void ajoutApresTraitement() {
    TempTree t;
    t.makeFile("d/un.txt", "1");
    t.makeFile("d/deux.txt", "2");
    ajouter(t.path("d/un.txt"));
    prog.choisir("RadGrpCasseNom", 2);  // upper case
    QVERIFY(prog.attendreRepos());
    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(entryNames(t.path("d")), QStringList({"UN.txt", "deux.txt"}));
    QVERIFY(prog.win().fileList()->drapTraitFich());

    ajouter(t.path("d/deux.txt"));
    QCOMPARE(prog.modele().nbRangees(), 2);
    QVERIFY(rangeeParNom(t.path("d/UN.txt")) >= 0);
    QVERIFY(rangeeParNom(t.path("d/deux.txt")) >= 0);
    // The settings were reset after the pass (mode 2): ask for upper case again.
    prog.choisir("RadGrpCasseNom", 2);
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().rangee(rangeeParNom(t.path("d/UN.txt"))).statut, StatutInchange);
    QCOMPARE(prog.modele().rangee(rangeeParNom(t.path("d/deux.txt"))).nomComplet, QString("DEUX.txt"));
    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(entryNames(t.path("d")), QStringList({"DEUX.txt", "UN.txt"}));
    QCOMPARE(treeContents(t.root()), QList<QByteArray>({"1", "2"}));
  }

  // Rows removed from the list are left alone by the pass.
  void rangeesRetirees() {
    TempTree t;
    for (const char* n : {"a", "b", "c"}) {
      t.makeFile(QString("d/%1.txt").arg(n), n);
      ajouter(t.path(QString("d/%1.txt").arg(n)));
    }
    TestSupport::ctl<QTableView>(prog.win(), "ListBoxFich")->selectRow(rangeeParNom(t.path("d/b.txt")));
    prog.cliquer("PushButtDelElt");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().nbRangees(), 2);
    prog.choisir("RadGrpCasseExt", 2);
    QVERIFY(prog.attendreRepos());
    prog.cliquer("PushButtTraiter");
    QVERIFY(prog.attendreRepos());
    QCOMPARE(entryNames(t.path("d")), QStringList({"a.TXT", "b.txt", "c.TXT"}));
  }
};

QTEST_MAIN(TstIntegListe)
#include "tst_integ_liste.moc"
