// Rows, element arrays and row commands of the main list: numbering,
// duplicates, removal, renumbering, sorting, clipboard and cell clicks.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QtTest>
#include <sys/stat.h>

#include "engine/TexteDate.h"
#include "mainwindow/filelist/FileListSort.h"
#include "tests/filelist/FileListFixture.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;

namespace {
// The same place, all of it known.
bool memeLieu(const platform::ItemPlace& a, const platform::ItemPlace& b) { return a.holds(b.folder, b.item); }

// A stand-in row preview: base name and extension, "ƒ" for folders, a date from the file.
void previewSimple(FenetreListe& f) {
  f.fl->hooks.TraiterLigne = [&f](const QString& elt, const QString& nom, bool doss, bool alias, bool, int row,
                                   const platform::QuickStat*, const platform::FolderNames*, int) {
    f.m()->modifierRangee(row, [&](FileListRow& r) {
      const int p = nom.lastIndexOf('.');
      r.nom = doss || alias || p <= 0 ? nom : nom.left(p);
      r.genre = doss ? FileListRow::Genre::Dossier : alias ? FileListRow::Genre::Alias : FileListRow::Genre::Fichier;
      r.extension = doss || alias || p <= 0 ? QString() : nom.mid(p);
      r.dateSec = QFileInfo(elt).lastModified().toSecsSinceEpoch();
      r.date = QString::number(r.dateSec);
    });
    return false;
  };
}

void dater(const QString& chemin, const QDateTime& d) {
  QFile f(chemin);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(d, QFileDevice::FileModificationTime));
}

}  // namespace

class TstFileListRows : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { Seams::resetAll(); }

  void numbersAndHoles() {
    TempTree t;
    FenetreListe f;
    const QString a = t.makeFile("a"), b = t.makeFile("b"), c = t.makeFile("c"), d = t.makeFile("d");
    f.fl->AddElt(a, false, false);
    f.fl->AddElt(b, false, false);
    f.fl->AddElt(c, false, false);
    QCOMPARE(f.colonne(0), (QStringList{"1", "2", "3"}));
    f.selectionner({1});
    f.fl->PushButtDelElt_Pressed();
    f.fl->AddElt(d, false, false);
    QCOMPARE(f.colonne(0), (QStringList{"1", "3", "4"}));
    QCOMPARE(f.fl->elts()[1], QString());
    QCOMPARE(f.fl->upathElts()[1], QString());
    QCOMPARE(f.fl->elts().size(), size_t(4));
    QCOMPARE(f.fl->noElt(), 4u);
    // The removed element may come back: it is no longer in the list.
    f.fl->AddElt(b, false, false);
    QCOMPARE(f.colonne(0).last(), QString("5"));
    f.fl->ResetListe(true);
    f.fl->AddElt(a, false, false);
    QCOMPARE(f.colonne(0), QStringList{"1"});
  }

  void duplicatesRefused() {
    TempTree t;
    FenetreListe f;
    const QString a = t.makeFile("a");
    const QString dir = t.makeDir("dossier");
    f.fl->AddElt(a, false, false);
    f.fl->AddElt(dir, true, false);
    f.fl->AddElt(a, false, false);
    f.fl->AddElt(dir + "/", true, false);
    QCOMPARE(f.m()->rowCount(), 2);
    QCOMPARE(f.fl->noElt(), 2u);
    QCOMPARE(f.fl->upathElts(), (std::vector<QString>{a, dir + "/"}));
    QVERIFY(f.fl->erreurDoublon());
    QCOMPARE(Seams::soundSink()->beeps, 0);
    // With Control held: a beep and one alert naming the element.
    Seams::setKeyState(Qt::ControlModifier);
    Seams::pushMessageAnswer("Ok");
    f.fl->AddElt(a, false, false);
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages().last().message, QString("Fichier dont nom existait déjà :"));
    QCOMPARE(Seams::shownMessages().last().explanation, a);
    QCOMPARE(f.m()->rowCount(), 2);
  }

  // Each row keeps its item and the folder holding it as they were when it
  // was added, whether a walk read them or not, through a rename, a
  // renumbering and another program's swap of its folder.
  void rowsKeepTheirPlace() {
    TempTree t;
    FenetreListe f;
    f.ssDoss->setChecked(true);
    const QString a = t.makeFile("d/a.txt"), in = t.makeFile("d/sub/in.txt");
    t.makeFile("cible/x");
    t.makeLink("d/vers-x", t.path("cible/x"));
    QVERIFY(f.lancerEtAttendre({t.path("d")}));
    const QString seul = t.makeFile("e/seul.txt");
    f.fl->AddElt(seul, false, false);
    QCOMPARE(f.m()->rowCount(), 6);  // d/, d/a.txt, d/sub/, d/sub/in.txt, cible/x (the link resolved), e/seul.txt
    QHash<QString, platform::ItemPlace> avant;
    for (int i = 0; i < f.m()->rowCount(); ++i) {
      const QString e = f.fl->eltDeRangee(i);
      const platform::ItemPlace p = f.fl->placeDeRangee(i);
      QVERIFY2(p.known(), qPrintable(e));
      QVERIFY(memeLieu(p, platform::placeOf(e)));
      avant.insert(e, p);
    }
    QVERIFY(!f.fl->placeDeRangee(f.m()->rowCount()).folder.known() &&
            !f.fl->placeDeRangee(f.m()->rowCount()).item.known());
    // The program's own rename keeps the place; so does a renumbering.
    int ra = -1;
    for (int i = 0; i < f.m()->rowCount(); ++i)
      if (f.fl->eltDeRangee(i) == a) ra = i;
    QVERIFY(ra >= 0);
    const QString a2 = t.path("d/a2.txt");
    QVERIFY(QFile::rename(a, a2));
    f.fl->suivreRenommage(ra, a2);
    f.selectionner({});
    f.m()->sort(2, Qt::DescendingOrder);
    f.fl->PushButtReordNoList_Pressed();
    for (int i = 0; i < f.m()->rowCount(); ++i) {
      const QString e = f.fl->eltDeRangee(i);
      QVERIFY(memeLieu(f.fl->placeDeRangee(i), avant.value(e == a2 ? a : e)));
    }
    // Another program puts another folder in the place of d: the rows keep the one added.
    QVERIFY(QFile::rename(t.path("d"), t.path("d.orig")));
    t.makeFile("victime/sub/in.txt");
    t.makeLink("d", t.path("victime"));
    for (int i = 0; i < f.m()->rowCount(); ++i)
      if (f.fl->eltDeRangee(i) == in) QVERIFY(!memeLieu(f.fl->placeDeRangee(i), platform::placeOf(in)));
  }

  // A path added again whose row no longer holds the item now at that path
  // (an editor saved by renaming a new file over the old one, or the file was
  // deleted and made again) renews that row: the same number and position,
  // the new item's place, the old marks gone, no duplicate. A row still on its
  // own item makes the path a duplicate. The rows are out of number order,
  // with a hole, so that the row is found by its number.
  void readdedPathRenewsAStaleRow_data() {
    QTest::addColumn<int>("changement");  // 0 none, 1 renamed over, 2 deleted and made again
    QTest::addColumn<bool>("parDossier"); // added again by a run over its folder, else alone
    for (const bool parDossier : {false, true}) {
      const char* par = parDossier ? "folder run" : "alone";
      QTest::addRow("%s: still its item", par) << 0 << parDossier;
      QTest::addRow("%s: another file renamed over it", par) << 1 << parDossier;
      QTest::addRow("%s: deleted and made again", par) << 2 << parDossier;
    }
  }
  void readdedPathRenewsAStaleRow() {
    QFETCH(int, changement);
    QFETCH(bool, parDossier);
    TempTree t;
    FenetreListe f;
    previewSimple(f);
    const QString a = t.makeFile("d/a.txt"), b = t.makeFile("d/b.txt"), c = t.makeFile("d/c.txt");
    QVERIFY(f.lancerEtAttendre({t.path("d")}));
    QCOMPARE(f.colonne(1), (QStringList{t.path("d/"), a, b, c}));
    f.selectionner({1});
    f.fl->PushButtDelElt_Pressed();
    f.vue->sortByColumn(FileListRow::ColNom, Qt::AscendingOrder);
    QCOMPARE(f.colonne(0), (QStringList{"3", "4", "1"}));  // b.txt, c.txt, d/
    const int rb = 0;
    const quint32 no = 3;
    const platform::ItemPlace avant = f.fl->placeDeRangee(rb);
    // What a preview marks on a row whose item is gone.
    f.m()->modifierRangee(rb, [](FileListRow& r) {
      r.statut = "∆";
      r.manquant = true;
    });
    if (changement == 1) {
      t.makeFile("d/.b.txt.tmp", "nouveau");
      QCOMPARE(::rename(QFile::encodeName(t.path("d/.b.txt.tmp")).constData(), QFile::encodeName(b).constData()), 0);
    } else if (changement == 2) {
      // The old file is deleted only once the new one is made: a disk may
      // give a freed inode straight back, and the same inode under the same
      // name is the same item to anyone.
      QVERIFY(QFile::rename(b, t.path("ancien")));
      t.makeFile("d/b.txt", "nouveau");
      QVERIFY(QFile::remove(t.path("ancien")));
    }
    QCOMPARE(!memeLieu(platform::placeOf(b), avant), changement != 0);
    Seams::pushMessageAnswer("Ok");  // the duplicates' report, when there is one
    if (parDossier) QVERIFY(f.lancerEtAttendre({t.path("d")}));
    else f.fl->AddElt(b, false, false);
    QCOMPARE(f.colonne(1).count(b), 1);
    const int apres = f.fl->indexDeNo(no);
    QCOMPARE(f.colonne(1).indexOf(b), apres);
    if (!parDossier) QCOMPARE(apres, rb);  // a run ends sorted, with a.txt before it
    QCOMPARE(f.fl->eltDeRangee(apres), b);
    const FileListRow& r = f.m()->rangee(apres);
    QVERIFY(memeLieu(f.fl->placeDeRangee(apres), changement == 0 ? avant : platform::placeOf(b)));
    QCOMPARE(r.statut, changement == 0 ? QString("∆") : QString());
    QCOMPARE(r.manquant, changement == 0);
    QCOMPARE(r.nom, QString("b"));
    // The folder run adds a.txt again as a new row and finds d/ and c.txt listed.
    QCOMPARE(f.fl->noElt(), parDossier ? 5u : 4u);
    QCOMPARE(f.m()->rowCount(), parDossier ? 4 : 3);
    QCOMPARE(f.fl->erreurDoublon(), parDossier || changement == 0);
  }

  void renamedElementKeepsItsKey() {
    TempTree t;
    FenetreListe f;
    const QString a = t.makeFile("a"), b = t.path("b");
    f.fl->AddElt(a, false, false);
    QVERIFY(QFile::rename(a, b));
    f.fl->suivreRenommage(0, b);
    QCOMPARE(f.fl->elts()[0], b);
    QCOMPARE(f.fl->upathElts()[0], b);
    f.fl->AddElt(b, false, false);  // the renamed element is still in the list
    QVERIFY(f.fl->erreurDoublon());
    const QString a2 = t.makeFile("a");
    f.fl->AddElt(a2, false, false);  // its old name is free again
    QCOMPARE(f.m()->rowCount(), 2);
  }

  void deleteSelectsTheFollowingRow_data() {
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QStringList>("restent");
    QTest::addColumn<int>("choisie");
    QTest::newRow("rows 2 and 3") << QList<int>{1, 2} << QStringList{"1", "4", "5"} << 1;
    QTest::newRow("the last row") << QList<int>{4} << QStringList{"1", "2", "3", "4"} << 3;
    QTest::newRow("every row") << QList<int>{0, 1, 2, 3, 4} << QStringList{} << -1;
  }
  void deleteSelectsTheFollowingRow() {
    QFETCH(QList<int>, selection);
    QFETCH(QStringList, restent);
    QFETCH(int, choisie);
    TempTree t;
    FenetreListe f;
    for (int i = 0; i < 5; ++i) f.fl->AddElt(t.makeFile(QString("f%1").arg(i)), false, false);
    f.vue->selectionModel()->clearSelection();
    for (int r : selection)
      f.vue->selectionModel()->select(f.m()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.fl->PushButtDelElt_Pressed();
    QCOMPARE(f.colonne(0), restent);
    const QModelIndexList sel = f.vue->selectionModel()->selectedRows();
    if (choisie < 0) {
      QVERIFY(sel.isEmpty());
      QCOMPARE(f.fl->noElt(), 0u);
      f.fl->AddElt(t.path("f0"), false, false);
      QCOMPARE(f.colonne(0), QStringList{"1"});
    } else {
      QCOMPARE(sel.size(), 1);
      QCOMPARE(sel.first().row(), choisie);
      f.fl->AddElt(t.makeFile("nouveau"), false, false);
      QCOMPARE(f.colonne(0).last(), QString("6"));
    }
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Whit"});
  }

  void deleteWithNothingSelectedBeeps() {
    TempTree t;
    FenetreListe f;
    f.fl->AddElt(t.makeFile("a"), false, false);
    f.vue->selectionModel()->clearSelection();
    f.fl->PushButtDelElt_Pressed();
    QCOMPARE(f.m()->rowCount(), 1);
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(Seams::soundSink()->sounds.isEmpty());
  }

  void renumberInDisplayOrder() {
    TempTree t;
    FenetreListe f;
    previewSimple(f);
    int passes = 0;
    f.fl->hooks.ChangeReglage = [&] { ++passes; };
    const QString c = t.makeFile("c.txt"), a = t.makeFile("a.txt"), b = t.makeFile("b.txt");
    const QString x = t.makeFile("x.txt");
    f.fl->AddElt(c, false, false);
    f.fl->AddElt(x, false, false);
    f.fl->AddElt(a, false, false);
    f.fl->AddElt(b, false, false);
    f.selectionner({1});
    f.fl->PushButtDelElt_Pressed();  // numbers 1, 3, 4 remain
    f.vue->sortByColumn(FileListRow::ColNom, Qt::AscendingOrder);
    QCOMPARE(f.colonne(0), (QStringList{"3", "4", "1"}));
    f.fl->PushButtReordNoList_Pressed();
    QCOMPARE(f.colonne(0), (QStringList{"1", "2", "3"}));
    QCOMPARE(f.colonne(1), (QStringList{a, b, c}));
    QCOMPARE(f.fl->elts(), (std::vector<QString>{a, b, c, QString()}));
    QCOMPARE(f.m()->colonneTri(), 0);
    QCOMPARE(f.vue->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(passes, 1);
    QCOMPARE(f.fl->noElt(), 4u);
    // Each row still reaches its own element; the next element is numbered 5.
    for (int i = 0; i < 3; ++i) QCOMPARE(f.fl->eltDeRangee(i), f.m()->rangee(i).chemin);
    f.fl->AddElt(x, false, false);
    QCOMPARE(f.colonne(0).last(), QString("5"));
  }

  void renumberWithAltControlRestoresWidths() {
    TempTree t;
    FenetreListe f;
    f.fl->AddElt(t.makeFile("a"), false, false);
    f.vue->setColumnWidth(0, 200);
    Seams::setKeyState(Qt::AltModifier | Qt::ControlModifier);
    f.fl->PushButtReordNoList_Pressed();
    QCOMPARE(f.vue->columnWidth(0), 40);
    QCOMPARE(f.vue->columnWidth(2), 40);
    QVERIFY(f.vue->columnWidth(5) >= 140);  // grown to show the date whole when needed
    QVERIFY(f.vue->isColumnHidden(7) && f.vue->isColumnHidden(8) && f.vue->isColumnHidden(9));
    QCOMPARE(f.colonne(0), QStringList{"1"});
  }

  void columnsFollowTheListWidth() {
    FenetreListe f;
    f.win->resize(1400, 600);
    f.win->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.win.get(), TestSupport::kAttenteMs));
    auto somme = [&] {
      int n = 0;
      for (int c = 0; c < 7; ++c) n += f.vue->columnWidth(c);
      return n;
    };
    for (int largeur : {780, 1300}) {
      f.vue->resize(largeur, 156);
      const int dispo = f.vue->viewport()->width();
      QVERIFY(qAbs(somme() - dispo) <= 2);
      QCOMPARE(f.vue->columnWidth(3), dispo / 4);
      QVERIFY(f.vue->columnWidth(5) >= 140);  // grown to show the date whole when needed
    }
    // A column the user widens keeps its width; "Chemin" gives way, and the setting is kept as text.
    f.vue->horizontalHeader()->resizeSection(5, 200);
    QCOMPARE(f.vue->columnWidth(5), 200);
    QVERIFY(qAbs(somme() - f.vue->viewport()->width()) <= 2);
    QCOMPARE(f.fl->largeursColonnes(), QString("40,*,40,25%,60,200,20,0,0,0"));
  }

  // At default widths the row numbers and the dates show whole, however many
  // rows and whatever the font; a width the user chose stays.
  void numbersAndDatesShowWhole() {
    TempTree t;
    FenetreListe f;
    f.win->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.win.get(), TestSupport::kAttenteMs));
    for (int i = 0; i < 1000; ++i) t.makeFile(QString("d/f%1").arg(i));
    f.contDoss->setChecked(true);
    QVERIFY(f.lancerEtAttendre({t.path("d")}));
    QCOMPARE(f.fl->noElt(), quint32(1001));
    // The date the preview writes, with the time.
    f.m()->modifierRangee(f.m()->rowCount() - 1, [](FileListRow& r) {
      r.date = TexteDate(QDateTime(QDate(2024, 11, 28), QTime(23, 58, 58)));
      r.extension = QStringLiteral(".debian");
    });
    const auto tient = [&](int col) {
      const QModelIndex derniere = f.fl->modele()->index(f.fl->modele()->rowCount() - 1, col);
      QStyleOptionViewItem o;
      o.initFrom(f.vue);
      o.font = f.vue->font();
      const int voulu = f.vue->itemDelegate()->sizeHint(o, derniere).width();
      return voulu <= f.vue->columnWidth(col);
    };
    QVERIFY(tient(FileListRow::ColNo));
    QVERIFY(tient(FileListRow::ColExt));
    QVERIFY(tient(FileListRow::ColDate));
    QFont grande = f.vue->font();
    grande.setPointSize(grande.pointSize() * 2);
    f.vue->setFont(grande);
    QVERIFY(tient(FileListRow::ColNo));
    QVERIFY(tient(FileListRow::ColExt));
    QVERIFY(tient(FileListRow::ColDate));
    // Widths the user set stay, even narrow ones.
    f.fl->appliquerLargeurs("30,*,40,25%,45,90,20,0,0,0");
    QCOMPARE(f.vue->columnWidth(FileListRow::ColNo), 30);
    QCOMPARE(f.vue->columnWidth(FileListRow::ColExt), 45);
    QCOMPARE(f.vue->columnWidth(FileListRow::ColDate), 90);
    // The list emptied, the number column narrows again.
    f.fl->appliquerLargeurs(FileList::DefLargeColListFich);
    const int large = f.vue->columnWidth(FileListRow::ColNo);
    f.fl->setMemButDelList(0);
    f.fl->PushButtDelList_Pressed();
    QCOMPARE(f.fl->modele()->rowCount(), 0);
    QVERIFY(f.vue->columnWidth(FileListRow::ColNo) < large);
    QCOMPARE(f.vue->columnWidth(FileListRow::ColNo), 40);
  }

  void clearAndClearMode() {
    TempTree t;
    FenetreListe f;
    f.fl->AddElt(t.makeFile("a"), false, false);
    f.fl->setMemButDelList(1);
    std::unique_ptr<QMenu> menu(f.fl->PushButtDelList_ConstructContextualMenu(nullptr));
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions()[0]->text(), QString("Sur demande uniquement"));
    QVERIFY(!menu->actions()[0]->isChecked());
    QVERIFY(menu->actions()[1]->isChecked());
    menu->actions()[0]->trigger();
    QCOMPARE(f.fl->memButDelList(), qint16(0));
    QCOMPARE(f.m()->rowCount(), 1);
    f.fl->setMemButDelList(5);
    std::unique_ptr<QMenu> menu2(f.fl->PushButtDelList_ConstructContextualMenu(nullptr));
    QVERIFY(!menu2->actions()[0]->isChecked() && !menu2->actions()[1]->isChecked());
    QCOMPARE(Seams::shownMessages().last().message,
             QString("Error ! Please contact the authors, ConstrucContextualMenu\nMemButDelList = 5"));
    f.fl->PushButtDelList_Pressed();
    QCOMPARE(f.m()->rowCount(), 0);
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Zoum"});
  }

  void sortByDateWithTies() {
    TempTree t;
    FenetreListe f;
    previewSimple(f);
    const QString a = t.makeFile("a"), b = t.makeFile("b"), c = t.makeFile("c"), d = t.makeFile("d");
    dater(a, QDateTime(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC));
    dater(b, QDateTime(QDate(2009, 3, 13), QTime(19, 3, 2), Qt::UTC));
    dater(c, QDateTime(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC));
    dater(d, QDateTime(QDate(2010, 12, 31), QTime(0, 0), Qt::UTC));
    for (const QString& p : {a, b, c, d}) f.fl->AddElt(p, false, false);
    // Texts that would sort the other way: the date column sorts by its seconds.
    f.m()->modifierRangee(1, [](FileListRow& r) { r.date = "z"; });
    f.vue->sortByColumn(FileListRow::ColDate, Qt::AscendingOrder);
    QCOMPARE(f.colonne(0), (QStringList{"2", "4", "1", "3"}));
    f.vue->sortByColumn(FileListRow::ColDate, Qt::DescendingOrder);
    QCOMPARE(f.colonne(0), (QStringList{"3", "1", "4", "2"}));
    // While a job runs, any heading leaves row-number order.
    Fncts::DrapMenu = false;
    f.vue->sortByColumn(FileListRow::ColDate, Qt::DescendingOrder);
    QCOMPARE(f.colonne(0), (QStringList{"1", "2", "3", "4"}));
    Fncts::DrapMenu = true;
  }

  void sortRuleIsAStrictOrder_data() {
    QTest::addColumn<int>("col");
    QTest::newRow("number") << 0;
    QTest::newRow("name") << 3;
    QTest::newRow("date") << 5;
  }
  void sortRuleIsAStrictOrder() {
    QFETCH(int, col);
    FileListRows rows(6);
    const QStringList noms{"b", "a", "B", "a", "c", "A"};
    const QList<qint64> dates{5, 5, 1, 9, 5, 1};
    for (int i = 0; i < 6; ++i) {
      rows[i].no = quint32(i + 1);
      rows[i].nom = noms[i];
      rows[i].dateSec = dates[i];
    }
    for (const auto& x : rows) {
      QCOMPARE(ListBoxFich_RowComparison(x, x, col, true, Qt::AscendingOrder), -1);
      for (const auto& y : rows)
        if (&x != &y)
          QCOMPARE(ListBoxFich_RowComparison(x, y, col, true, Qt::AscendingOrder),
                   -ListBoxFich_RowComparison(y, x, col, true, Qt::AscendingOrder));
    }
    const std::vector<int> perm = OrdreTri(rows, col, Qt::AscendingOrder, true);
    QStringList ordre;
    for (int i : perm) ordre << QString::number(rows[size_t(i)].no);
    if (col == 3) QCOMPARE(ordre.join(","), QString("2,4,6,1,3,5"));
    if (col == 5) QCOMPARE(ordre.join(","), QString("3,6,1,2,5,4"));
    if (col == 0) QCOMPARE(ordre.join(","), QString("1,2,3,4,5,6"));
  }

  void shading() {
    QCOMPARE(FileListModel::ListBoxFich_PaintCellBackground(0, false), QColor(243, 246, 250));
    QVERIFY(!FileListModel::ListBoxFich_PaintCellBackground(1, false).isValid());
    QCOMPARE(FileListModel::ListBoxFich_PaintCellBackground(0, true), QColor(41, 38, 38));
    QCOMPARE(FileListModel::ListBoxFich_PaintCellBackground(3, true), QColor(33, 30, 30));
  }

  void darkPaletteShadesEveryRow() {
    TempTree t;
    FenetreListe f;
    f.fl->AddElt(t.makeFile("a"), false, false);
    f.fl->AddElt(t.makeFile("b"), false, false);
    QVERIFY(!f.m()->data(f.m()->index(1, 0), Qt::BackgroundRole).isValid());
    QPalette p = f.vue->palette();
    p.setColor(QPalette::Window, QColor(30, 30, 30));
    f.vue->setPalette(p);
    QCOMPARE(f.m()->data(f.m()->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(33, 30, 30));
    QCOMPARE(f.m()->data(f.m()->index(0, 3), Qt::BackgroundRole).value<QColor>(), QColor(41, 38, 38));
  }

  void veilDrawing() {
    QImage img(40, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    FileList::CanvDrag_Paint(p, img.rect());
    p.end();
    const QColor milieu = img.pixelColor(20, 10);
    QCOMPARE(milieu.alpha(), 77);  // transparency 70 %
    QCOMPARE(milieu.red(), 0);
    QVERIFY(img.pixelColor(0, 0).alpha() < milieu.alpha());  // rounded corner
  }

  void clipboardForms_data() {
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("contextuel");
    QTest::addColumn<QString>("attendu");
    const int alt = Qt::AltModifier, ctl = Qt::ControlModifier, sh = Qt::ShiftModifier;
    QTest::newRow("0 display paths") << 0 << false << "@/b.txt\n@/Docs/";
    QTest::newRow("1 shell paths") << alt << false << "@/b.txt\n@/Docs";
    QTest::newRow("1 alt and control") << (alt | ctl) << false << "@/b.txt\n@/Docs";
    QTest::newRow("2 native paths") << (alt | sh) << false << "@/b.txt\n@/Docs";
    QTest::newRow("3 base names") << (ctl | sh) << false << "b\nDocs";
    QTest::newRow("4 full names") << ctl << false << "b.txt\nDocs";
    QTest::newRow("5 extensions") << 0 << true << ".txt\n";
    QTest::newRow("shift alone") << sh << false << "@/b.txt\n@/Docs/";
  }
  void clipboardForms() {
    QFETCH(int, keys);
    QFETCH(bool, contextuel);
    QFETCH(QString, attendu);
    TempTree t;
    FenetreListe f;
    previewSimple(f);
    const QString fich = t.makeFile("b.txt");
    const QString parti = t.makeFile("parti.txt");
    const QString doss = t.makeDir("Docs");
    f.fl->AddElt(fich, false, false);
    f.fl->AddElt(parti, false, false);
    f.fl->AddElt(doss, true, false);
    QFile::remove(parti);
    f.selectionner({0, 1, 2});
    QString root = t.root();
    attendu.replace("@", root);
    QGuiApplication::clipboard()->setText("avant");
    Seams::setKeyState(Qt::KeyboardModifiers(keys));
    f.fl->PushButtPressPapList_Pressed(contextuel);
    QCOMPARE(QGuiApplication::clipboard()->text(), attendu);
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Bip"});
  }

  void clipboardWithNothingToCopy() {
    TempTree t;
    FenetreListe f;
    f.fl->AddElt(t.makeFile("a"), false, false);
    QGuiApplication::clipboard()->setText("avant");
    f.vue->selectionModel()->clearSelection();
    f.fl->PushButtPressPapList_Pressed(false);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("avant"));
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Whit"});
  }

  void shellPathQuoting() {
    TempTree t;
    FenetreListe f;
    const QString p = t.makeFile("l'été x.txt");
    f.fl->AddElt(p, false, false);
    f.selectionner({0});
    Seams::setKeyState(Qt::AltModifier);
    f.fl->PushButtPressPapList_Pressed(false);
    QString q = p;
    q.replace("'", "'\\''");
    QCOMPARE(QGuiApplication::clipboard()->text(), "'" + q + "'");
  }

  void pathCellClicks() {
    TempTree t;
    FenetreListe f;
    const QString a = t.makeFile("a"), b = t.makeFile("b");
    f.fl->AddElt(a, false, false);
    f.fl->AddElt(b, false, false);
    QStringList reveles;
    f.fl->hooks.RevealEltFinder = [&](const QString& p) { reveles << p; };
    QGuiApplication::clipboard()->setText("avant");
    Seams::setKeyState(Qt::ControlModifier);
    QVERIFY(!f.fl->ListBoxFich_CellPressed(0, 1, false));
    QCOMPARE(QGuiApplication::clipboard()->text(), a);
    Seams::setKeyState(Qt::AltModifier);
    f.fl->ListBoxFich_CellPressed(1, 1, false);
    QCOMPARE(reveles, QStringList{b});
    // Other cells, and clicks while a job runs, do nothing.
    Seams::setKeyState(Qt::ControlModifier);
    QGuiApplication::clipboard()->setText("avant");
    f.fl->ListBoxFich_CellPressed(0, 3, false);
    Fncts::DrapMenu = false;
    f.fl->ListBoxFich_CellPressed(0, 1, false);
    Fncts::DrapMenu = true;
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("avant"));
    // A vanished element: Alt-click beeps, Control-click does nothing.
    QFile::remove(b);
    const int avant = Seams::soundSink()->beeps;
    Seams::setKeyState(Qt::AltModifier);
    f.fl->ListBoxFich_CellPressed(1, 1, false);
    QCOMPARE(Seams::soundSink()->beeps, avant + 1);
    QCOMPARE(reveles.size(), 1);
  }

  void dateCellTakesTheDate_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("passes");
    QTest::newRow("chosen-date choice") << 1 << 1;
    QTest::newRow("other choice") << 0 << 0;
  }
  void dateCellTakesTheDate() {
    QFETCH(int, mode);
    QFETCH(int, passes);
    TempTree t;
    FenetreListe f;
    const QString a = t.makeFile("a");
    const QDateTime quand(QDate(2009, 3, 13), QTime(19, 3, 2), Qt::UTC);
    dater(a, quand);
    f.fl->AddElt(a, false, false);
    QDateTime pris;
    int redess = 0, n = 0;
    f.fl->hooks.SetDateModifFich = [&](const QDateTime& d) { pris = d; };
    f.fl->hooks.RadGrpModifDate = [&] { return mode; };
    f.fl->hooks.RedessTxtFdate = [&](int) { ++redess; };
    f.fl->hooks.ChangeReglage = [&] { ++n; };
    Seams::setKeyState(Qt::ControlModifier);
    f.fl->ListBoxFich_CellPressed(0, 5, false);
    QCOMPARE(pris, quand);
    QCOMPARE(n, passes);
    QCOMPARE(redess, passes);
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Bip"});
    QCOMPARE(Seams::soundSink()->beeps, 0);
  }

  // A date that cannot be read: the beep alone, and the 1970 date.
  void dateCellUnreadableDate() {
    TempTree t;
    FenetreListe f;
    f.fl->AddElt(t.makeFile("a"), false, false);
    QDateTime pris;
    f.fl->hooks.SetDateModifFich = [&](const QDateTime& d) { pris = d; };
    f.fl->hooks.LireDateModif = [](const QString&) { return std::optional<QDateTime>(); };
    Seams::setKeyState(Qt::ControlModifier);
    f.fl->ListBoxFich_CellPressed(0, 5, false);
    QCOMPARE(pris.toSecsSinceEpoch(), qint64(0));
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QCOMPARE(Seams::soundSink()->sounds, QStringList());
  }
};

QTEST_MAIN(TstFileListRows)
#include "tst_filelist_rows.moc"
