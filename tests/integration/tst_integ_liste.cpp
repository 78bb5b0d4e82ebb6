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

  // At its default width the "Ext" column shows the list's widest extension
  // whole (".docbook" was ".d…ok"), up to a limit, and narrows again when it
  // goes; the extensions the options give count, and a width the user set
  // stays whatever the list holds.
  void colonneExtensions() {
    TempTree t;
    auto* vue = TestSupport::ctl<QTableView>(prog.win(), "ListBoxFich");
    auto tient = [&](const QString& chemin) {
      const QModelIndex i = vue->model()->index(rangeeParNom(chemin), FileListRow::ColExt);
      QStyleOptionViewItem o;
      o.initFrom(vue);
      o.font = vue->font();
      return vue->itemDelegate()->sizeHint(o, i).width() <= vue->columnWidth(FileListRow::ColExt);
    };
    const QFont avant = vue->font();
    // As large as the user's list font makes them.
    QFont grande = vue->font();
    grande.setPointSize(14);
    vue->setFont(grande);
    const QString docbook = t.makeFile("d/manuel.docbook", "x");
    ajouter(t.makeFile("d/a.txt", "x"));
    const int etroite = vue->columnWidth(FileListRow::ColExt);
    ajouter(docbook);
    QCOMPARE(prog.modele().rangee(rangeeParNom(docbook)).ext(), QString(".docbook"));
    QVERIFY(tient(docbook));
    QVERIFY(vue->columnWidth(FileListRow::ColExt) > etroite);
    // The extension the options write counts, as the preview writes it.
    prog.choisir("RadGrpCasseExt", 2);
    QVERIFY(prog.attendreRepos());
    QCOMPARE(prog.modele().rangee(rangeeParNom(docbook)).ext(), QString(".DOCBOOK"));
    QVERIFY(tient(docbook));
    prog.choisir("RadGrpCasseExt", 0);
    QVERIFY(prog.attendreRepos());
    // An odd, very long extension: the column stops at its limit.
    const QString etrange = t.makeFile("d/x.abcdefghijklmnopqrstuvwxyz0123456789", "x");
    ajouter(etrange);
    const int limite = vue->columnWidth(FileListRow::ColExt);
    QVERIFY(!tient(etrange));
    QVERIFY(limite < QFontMetrics(vue->font()).horizontalAdvance(".abcdefghijklmnopqrstuvwxyz0123456789"));
    QVERIFY(tient(docbook));
    // Gone from the list: the column fits the widest left.
    vue->selectRow(rangeeParNom(etrange));
    prog.cliquer("PushButtDelElt");
    QVERIFY(prog.attendreRepos());
    QVERIFY(vue->columnWidth(FileListRow::ColExt) < limite);
    QVERIFY(tient(docbook));
    // A width the user set stays.
    prog.win().fileList()->appliquerLargeurs("40,*,40,25%,45,140,20,0,0,0");
    ajouter(etrange);
    QCOMPARE(vue->columnWidth(FileListRow::ColExt), 45);
    prog.win().fileList()->appliquerLargeurs(FileList::DefLargeColListFich);
    vue->setFont(avant);
  }
};

QTEST_MAIN(TstIntegListe)
#include "tst_integ_liste.moc"
