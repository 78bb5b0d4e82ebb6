// The extension table editor's computations: rows to and from the
// application object's arrays, column widths, rows from files, the "-" rule,
// and the routines of the check on "Ok".
#include "app/TabExtDef.h"
#include "tests/support/TestSupport.h"
#include "windows/TabExtCalc.h"

// Registers LigneExt so rows can be held in QTest columns in verifCombi and proposition.
Q_DECLARE_METATYPE(LigneExt)

using namespace TabExtCalc;

namespace {
// Builds a row from UTF-8 literals in the order extension, type, creator.
LigneExt L(const char* e, const char* t, const char* c) {
  return {QString::fromUtf8(e), QString::fromUtf8(t), QString::fromUtf8(c)};
}
}  // namespace

class TstTabExtCalc : public QObject {
  Q_OBJECT
 private slots:
  void lignesDepuisTable_data() {
    QTest::addColumn<int>("nExt");
    QTest::addColumn<int>("nType");
    QTest::addColumn<int>("nCreat");
    QTest::addColumn<int>("attendu");
    // The row count is the length of the shortest array; entries past it in the longer arrays are
    // left out.
    QTest::newRow("last indexes 84, 84, 83") << 85 << 85 << 84 << 84;
    QTest::newRow("type column shortest") << 85 << 3 << 85 << 3;
    QTest::newRow("one array empty") << 85 << 0 << 85 << 0;
    QTest::newRow("three empty arrays") << 0 << 0 << 0 << 0;
  }
  void lignesDepuisTable() {
    QFETCH(int, nExt);
    QFETCH(int, nType);
    QFETCH(int, nCreat);
    QFETCH(int, attendu);
    // colonne(n) points at a default column; mid cuts it to the length this row asks for.
    const QStringList ext = TabExtDef::colonne(0)->mid(0, nExt);
    const QStringList type = TabExtDef::colonne(1)->mid(0, nType);
    const QStringList creat = TabExtDef::colonne(2)->mid(0, nCreat);
    const QList<LigneExt> lignes = TabExtCalc::lignesDepuisTable(ext, type, creat);
    QCOMPARE(lignes.size(), attendu);
    // Row i takes entry i from each array, in that order.
    for (int i = 0; i < lignes.size(); ++i) QCOMPARE(lignes.at(i), (LigneExt{ext.at(i), type.at(i), creat.at(i)}));
  }

  void lignesCopieesTellesQuelles() {
    // No trimming, no change of case, no check.
    const auto lignes = TabExtCalc::lignesDepuisTable({QStringLiteral(" .TXT"), QStringLiteral("bad")},
                                                      {QStringLiteral("PDF "), QString()},
                                                      {QString(), QStringLiteral("x\ty")});
    // Values are copied as they are: spaces, case, a tab and a malformed extension all survive.
    QCOMPARE(lignes.at(0), (LigneExt{QStringLiteral(" .TXT"), QStringLiteral("PDF "), QString()}));
    QCOMPARE(lignes.at(1), (LigneExt{QStringLiteral("bad"), QString(), QStringLiteral("x\ty")}));
  }

  void ecrireTableRemplaceEnPlace() {
    QStringList ext{QStringLiteral(".old"), QStringLiteral(".old2")};
    QStringList type{QStringLiteral("OLD1")};
    QStringList creat;
    const QList<LigneExt> lignes{{QStringLiteral(".pdf"), QStringLiteral("PDF "), QString()},
                                 {QString(), QString(), QString()},
                                 {QStringLiteral(".a"), QStringLiteral("AAAA"), QStringLiteral("****")}};
    // ecrireTable leaves each array with exactly one entry per row. The longer array loses
    // ".old2", the shorter ones grow, and empty strings stay as empty entries.
    TabExtCalc::ecrireTable(lignes, ext, type, creat);
    QCOMPARE(ext, (QStringList{QStringLiteral(".pdf"), QString(), QStringLiteral(".a")}));
    QCOMPARE(type, (QStringList{QStringLiteral("PDF "), QString(), QStringLiteral("AAAA")}));
    QCOMPARE(creat, (QStringList{QString(), QString(), QStringLiteral("****")}));
    // No rows empties all three arrays.
    TabExtCalc::ecrireTable({}, ext, type, creat);
    QVERIFY(ext.isEmpty() && type.isEmpty() && creat.isEmpty());
  }

  void colonneTri_data() {
    QTest::addColumn<int>("sauvee");
    QTest::addColumn<int>("attendue");
    // colonneTriBornee keeps a saved sort column within 0 to 3: negatives, including -1 for no
    // heading, give 0, and 7 gives 3.
    QTest::newRow("7 shown as 3") << 7 << 3;
    QTest::newRow("-2 becomes 0") << -2 << 0;
    QTest::newRow("no heading (-1) gives 0") << -1 << 0;
    QTest::newRow("1 kept") << 1 << 1;
    QTest::newRow("3 kept") << 3 << 3;
  }
  void colonneTri() {
    QFETCH(int, sauvee);
    QFETCH(int, attendue);
    QCOMPARE(int(colonneTriBornee(sauvee)), attendue);
  }

  void largeurs_data() {
    QTest::addColumn<QString>("texte");
    QTest::addColumn<int>("disponible");
    QTest::addColumn<QList<int>>("attendu");  // empty: refused
    // The text needs exactly four items, each "*" or a non-negative number, and spaces around
    // items are accepted. A "*" gets the width left after the listed numbers, as written, are
    // taken away. Then every column is raised to at least 10 and the last is forced to 0.
    QTest::newRow("designed widths") << QString::fromLatin1(LargeursDessin) << 220 << QList<int>{100, 60, 60, 0};
    QTest::newRow("star squeezed to the minimum") << QStringLiteral("*,60,60,0") << 100 << QList<int>{10, 60, 60, 0};
    // 221 - 80 - 0 = 141, split between the two stars as 71 and 70, with the first star getting
    // the odd pixel.
    QTest::newRow("two stars share") << QStringLiteral("80, *, *,0") << 221 << QList<int>{80, 71, 70, 0};
    // 220 - 60 - 60 - 40 = 60 for the star: the 40 is taken away before the last column is forced
    // to 0.
    QTest::newRow("hidden column stays 0") << QStringLiteral("*,60,60,40") << 220 << QList<int>{60, 60, 60, 0};
    // The star gets 220 - 2 - 60 = 158, computed from the raw 2, and only then is the 2 raised to
    // 10.
    QTest::newRow("tiny column raised") << QStringLiteral("*,2,60,0") << 220 << QList<int>{158, 10, 60, 0};
    // Three items, a word, a negative number or an empty text are all refused with no value, not
    // with partial widths.
    QTest::newRow("three items") << QStringLiteral("*,60,60") << 220 << QList<int>{};
    QTest::newRow("unreadable item") << QStringLiteral("*,abc,60,0") << 220 << QList<int>{};
    QTest::newRow("negative item") << QStringLiteral("*,-5,60,0") << 220 << QList<int>{};
    QTest::newRow("empty text") << QString() << 220 << QList<int>{};
  }
  void largeurs() {
    QFETCH(QString, texte);
    QFETCH(int, disponible);
    QFETCH(QList<int>, attendu);
    const auto l = largeursColonnes(texte, disponible);
    if (attendu.isEmpty()) {
      QVERIFY(!l.has_value());
    } else {
      QVERIFY(l.has_value());
      QCOMPARE(*l, attendu);
    }
  }

  void texteDesLargeurs() {
    // The first column is always written as "*", any other below 10 becomes 10, and the last
    // becomes 0: {100,3,60,12} gives "*,10,60,0".
    QCOMPARE(texteLargeurs({100, 70, 55, 0}), QStringLiteral("*,70,55,0"));
    QCOMPARE(texteLargeurs({100, 3, 60, 12}), QStringLiteral("*,10,60,0"));
    // What it writes reads back to the same widths.
    QCOMPARE(*largeursColonnes(texteLargeurs({95, 70, 55, 0}), 220), (QList<int>{95, 70, 55, 0}));
  }

  void ligneDepuisElement_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("ext");
    // The extension is the name's last dot and what follows, with case kept. A name with no dot,
    // or whose only dot leads it, gives none. Folders follow the same rule.
    QTest::newRow("file") << QStringLiteral("/home/u/photo.JPG") << QStringLiteral(".JPG");
    QTest::newRow("last field only") << QStringLiteral("/home/u/archive.tar.gz") << QStringLiteral(".gz");
    QTest::newRow("no dot") << QStringLiteral("/home/u/README") << QString();
    QTest::newRow("leading dot only") << QStringLiteral("/home/u/.profile") << QString();
    QTest::newRow("folder with a dot") << QStringLiteral("/home/u/conf.d") << QStringLiteral(".d");
  }
  void ligneDepuisElement() {
    QFETCH(QString, element);
    QFETCH(QString, ext);
    QCOMPARE(TabExtCalc::ligneDepuisElement(element), (LigneExt{ext, QString(), QString()}));
  }

  void depot() {
    TestSupport::TempTree t;
    const QString a = t.makeFile(QStringLiteral("a.pdf"));
    const QString b = t.makeFile(QStringLiteral("b"));
    const QString d = t.makeDir(QStringLiteral("lib.d"));
    const QString broken = t.makeLink(QStringLiteral("lien.lnk"), t.path(QStringLiteral("nowhere")));
    // Paths that do not exist and empty strings are skipped and counted in ignores (2 here). A
    // broken link exists as a link, so it still gives ".lnk".
    const Depot r = lignesDeposees({a, t.path(QStringLiteral("missing.txt")), b, QString(), d, a, broken});
    // In drag order, duplicates kept; a broken link is still an item.
    QCOMPARE(r.lignes, (QList<LigneExt>{{QStringLiteral(".pdf"), {}, {}},
                                        {QString(), {}, {}},
                                        {QStringLiteral(".d"), {}, {}},
                                        {QStringLiteral(".pdf"), {}, {}},
                                        {QStringLiteral(".lnk"), {}, {}}}));
    QCOMPARE(r.ignores, 2);
    const Depot rien = lignesDeposees({QString(), t.path(QStringLiteral("x"))});
    QVERIFY(rien.lignes.isEmpty());
    QCOMPARE(rien.ignores, 2);
  }

  void suppression_data() {
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<int>("nbLignes");
    QTest::addColumn<QList<int>>("retirees");
    QTest::addColumn<int>("aSelectionner");
    // Rows to remove come highest first, so each removal leaves the lower indexes valid. Repeats
    // and out-of-range entries are dropped. The row to select is the one that followed the highest
    // removed row: row 8 moves to 8 - 3 = 5.
    QTest::newRow("rows 2, 5, 7 of ten") << QList<int>{2, 5, 7} << 10 << QList<int>{7, 5, 2} << 5;
    // The row after 9 does not exist, so the selection falls to the new last row, 7. With no rows
    // left, or nothing selected, it is -1.
    QTest::newRow("last two rows") << QList<int>{8, 9} << 10 << QList<int>{9, 8} << 7;
    QTest::newRow("every row") << QList<int>{0, 1, 2} << 3 << QList<int>{2, 1, 0} << -1;
    QTest::newRow("first row") << QList<int>{0} << 3 << QList<int>{0} << 0;
    QTest::newRow("nothing selected") << QList<int>{} << 4 << QList<int>{} << -1;
    QTest::newRow("unsorted, repeated, out of range") << QList<int>{5, 2, 5, 12, -1} << 10 << QList<int>{5, 2} << 4;
  }
  void suppression() {
    QFETCH(QList<int>, selection);
    QFETCH(int, nbLignes);
    QFETCH(QList<int>, retirees);
    QFETCH(int, aSelectionner);
    const Suppression s = suppressionSelection(selection, nbLignes);
    QCOMPARE(s.retirees, retirees);
    QCOMPARE(s.aSelectionner, aSelectionner);
  }

  void dialogueDuReset() {
    const DialogueDecrit attendu{QStringLiteral("Voulez-vous réinitialiser la liste à ses valeurs par défaut ?"),
                                 QString(), QStringLiteral("Reset Liste"), QStringLiteral("Annuler"), QString(), 0, 1};
    // The whole description is compared with ==, so every field must match, empty ones included.
    QVERIFY(dialogueReset() == attendu);
  }

  void monFormat3_data() {
    QTest::addColumn<QStringList>("champs");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QString>("attendu");
    // Each field is right-aligned to the width, and a longer field keeps only its last characters
    // (".torrent" becomes "orrent"). Fields are joined by the separator, and an empty field
    // becomes that many spaces.
    QTest::newRow("three fields") << QStringList{".txt", "TEXT", "ttxt"} << 6 << QStringLiteral("  .txt /  TEXT /  ttxt");
    QTest::newRow("long field keeps its end") << QStringList{".torrent", "", "****"} << 6
                                              << QStringLiteral("orrent /       /  ****");
    QTest::newRow("one field, no separator") << QStringList{"ab"} << 6 << QStringLiteral("    ab");
    QTest::newRow("no field") << QStringList{} << 6 << QString();
    // Width 0 empties every field, leaving only the separator between them.
    QTest::newRow("width 0") << QStringList{"a", "b"} << 0 << QStringLiteral(" /");
  }
  void monFormat3() {
    QFETCH(QStringList, champs);
    QFETCH(int, largeur);
    QFETCH(QString, attendu);
    QCOMPARE(MonFormat3(champs, largeur, QStringLiteral(" /")), attendu);
  }

  void textesDesMessages() {
    // texteEntete splits its text at tabs and puts a line end before and after. texteLigne sets
    // three fields at width 6: ".jpeg" becomes " .jpeg" and an empty creator becomes six spaces.
    QCOMPARE(texteEntete(QStringLiteral("Ext\tType\tCréat\t3")),
             QStringLiteral("\n            Ext /  Type / Créat /     3\n"));
    QCOMPARE(texteLigne({QStringLiteral(".jpeg"), QStringLiteral("JPEG"), QString()}),
             QStringLiteral(" .jpeg /  JPEG /      "));
  }

  void ligneConforme_data() {
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("creat");
    QTest::addColumn<bool>("conforme");
    const QString code = QStringLiteral("TEXT");
    // An extension must be a dot followed by 1 to 50 characters, with no second dot, space, colon,
    // slash, backslash, tab or line end. Type and creator must each be empty or exactly four
    // characters; blanks and "*" are allowed, a tab is not.
    QTest::newRow("sound") << ".txt" << code << "ttxt" << true;
    QTest::newRow("empty codes") << ".txt" << "" << "" << true;
    QTest::newRow("codes with blanks") << ".pdf" << "PDF " << "****" << true;
    QTest::newRow("no leading dot") << "txt" << code << "" << false;
    QTest::newRow("dot alone") << "." << code << "" << false;
    QTest::newRow("empty extension") << "" << "" << "" << false;
    QTest::newRow("second dot") << ".tar.gz" << code << "" << false;
    QTest::newRow("space") << ".a b" << code << "" << false;
    QTest::newRow("colon") << ".a:b" << code << "" << false;
    QTest::newRow("backslash") << ".a\\b" << code << "" << false;
    QTest::newRow("slash") << ".a/b" << code << "" << false;
    QTest::newRow("tab") << ".a\tb" << code << "" << false;
    QTest::newRow("line end") << ".a\nb" << code << "" << false;
    QTest::newRow("50 characters") << "." + QString(50, 'x') << code << "" << true;
    QTest::newRow("51 characters") << "." + QString(51, 'x') << code << "" << false;
    QTest::newRow("type of 1") << ".a" << "A" << "" << false;
    QTest::newRow("type of 2") << ".a" << "AB" << "" << false;
    QTest::newRow("type of 3") << ".a" << "ABC" << "" << false;
    QTest::newRow("type of 5") << ".a" << "ABCDE" << "" << false;
    QTest::newRow("creator of 3") << ".a" << code << "ABC" << false;
    QTest::newRow("creator with a tab") << ".a" << code << "AB\tC" << false;
  }
  void ligneConforme() {
    QFETCH(QString, ext);
    QFETCH(QString, type);
    QFETCH(QString, creat);
    QFETCH(bool, conforme);
    QCOMPARE(TabExtCalc::ligneConforme({ext, type, creat}), conforme);
  }

  void toutesLesLignesParDefautConformes() {
    const auto lignes = TabExtCalc::lignesDepuisTable(*TabExtDef::colonne(0), *TabExtDef::colonne(1),
                                                      *TabExtDef::colonne(2));
    // The default table has 85 rows and every one passes ligneConforme; a failing row's extension
    // is printed.
    QCOMPARE(lignes.size(), 85);
    for (const LigneExt& l : lignes) QVERIFY2(TabExtCalc::ligneConforme(l), qPrintable(l.ext));
  }

  void verifCombi_data() {
    QTest::addColumn<LigneExt>("dessus");
    QTest::addColumn<LigneExt>("testee");
    QTest::addColumn<bool>("conflit");
    // Rule 1: the same extension, with type and creator each equal or "****" on either side. Rule
    // 2: different extensions with exactly the same type and creator, including both empty. The
    // wildcard counts only under rule 1, and all comparisons are case-sensitive.
    QTest::newRow("rule 1: wildcards") << L(".txt", "TEXT", "ttxt") << L(".txt", "****", "****") << true;
    QTest::newRow("rule 1: creator wildcard") << L(".txt", "TEXT", "ttxt") << L(".txt", "TEXT", "****") << true;
    QTest::newRow("rule 1: identical") << L(".taz", "ZIVU", "SITx") << L(".taz", "ZIVU", "SITx") << true;
    QTest::newRow("rule 2: same codes, other extension") << L(".jpg", "JPEG", "") << L(".jpeg", "JPEG", "") << true;
    QTest::newRow("rule 2: both codes empty") << L(".a", "", "") << L(".b", "", "") << true;
    QTest::newRow("other creator") << L(".txt", "TEXT", "ttxt") << L(".txt", "TEXT", "R*ch") << false;
    QTest::newRow("type codes exact") << L(".txt", "TEXT", "ttxt") << L(".txt", "text", "ttxt") << false;
    QTest::newRow("wildcard only in rule 1") << L(".a", "****", "X") << L(".b", "TEXT", "X") << false;
    QTest::newRow("extensions exact") << L(".TXT", "TEXT", "****") << L(".txt", "TEXT", "ttxt") << false;
    QTest::newRow("empty does not match a code") << L(".txt", "", "") << L(".txt", "TEXT", "") << false;
  }
  void verifCombi() {
    QFETCH(LigneExt, dessus);
    QFETCH(LigneExt, testee);
    QFETCH(bool, conflit);
    const QList<LigneExt> lignes{dessus, testee};
    // VerifCombi(row, lignes, n) looks only at rows before index n and returns the first
    // conflicting index, or -1. Swapping the two rows must give the same result.
    QCOMPARE(VerifCombi(testee, lignes, 1), conflit ? 0 : -1);
    QCOMPARE(VerifCombi(dessus, {testee, dessus}, 1), conflit ? 0 : -1);  // symmetric
  }

  void verifCombiCherche() {
    const LigneExt t{QStringLiteral(".txt"), QStringLiteral("TEXT"), QStringLiteral("ttxt")};
    const LigneExt x{QStringLiteral(".x"), QStringLiteral("XXXX"), QStringLiteral("xxxx")};
    const QList<LigneExt> lignes{x, t, x, t, t};
    // Among rows 0 to 3 (x, t, x, t) the first conflict is at 1. An n past the end searches the
    // whole list.
    QCOMPARE(VerifCombi(t, lignes, 4), 1);   // the lowest conflicting row
    QCOMPARE(VerifCombi(t, lignes, 1), -1);  // only the rows above count
    QCOMPARE(VerifCombi(t, lignes, 0), -1);
    QCOMPARE(VerifCombi(t, lignes, 99), 1);
  }

  void proposition_data() {
    QTest::addColumn<LigneExt>("ligne1");
    QTest::addColumn<LigneExt>("ligne2");
    QTest::addColumn<bool>("deuxieme");
    // Proposition returns true when the second row is the one to propose. That happens when row 1
    // holds a "****" code, has a three-letter extension, or spells its type code exactly, padded
    // or in part, case counting. Equal rows, or rows with nothing to choose between them, give
    // false.
    QTest::newRow("row 1 all wildcards") << L(".txt", "****", "****") << L(".txt", "TEXT", "ttxt") << true;
    QTest::newRow("row 2 all wildcards") << L(".txt", "TEXT", "ttxt") << L(".txt", "****", "****") << false;
    QTest::newRow("row 1 one wildcard") << L(".txt", "TEXT", "****") << L(".txt", "TEXT", "ttxt") << true;
    QTest::newRow("same extension, no wildcard") << L(".taz", "ZIVU", "SITx") << L(".taz", "ZIVU", "SITx") << false;
    QTest::newRow("row 1 three letters") << L(".jpg", "JPEG", "") << L(".jpeg", "JPEG", "") << true;
    QTest::newRow("row 2 three letters") << L(".jpeg", "JPEG", "") << L(".jpg", "JPEG", "") << false;
    QTest::newRow("spelling counts case") << L(".text", "TEXT", "") << L(".texte", "TEXT", "") << false;
    QTest::newRow("row 1 spells its type exactly") << L(".pdf2", ".pdf2", "") << L(".x", ".pdf2", "") << true;
    QTest::newRow("row 1 spells its padded type") << L(".ab", "ab  ", "") << L(".abcde", "ab  ", "") << true;
    QTest::newRow("row 1 spells it in part") << L(".abcde", "abcd", "") << L(".xy", "abcd", "") << true;
    QTest::newRow("nothing to choose") << L(".ab", "CODE", "") << L(".cd", "CODE", "") << false;
  }
  void proposition() {
    QFETCH(LigneExt, ligne1);
    QFETCH(LigneExt, ligne2);
    QFETCH(bool, deuxieme);
    QCOMPARE(Proposition(ligne1, ligne2), deuxieme);
  }
};

QTEST_GUILESS_MAIN(TstTabExtCalc)
#include "tst_tabextcalc.moc"
