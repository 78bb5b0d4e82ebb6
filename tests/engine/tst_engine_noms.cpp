// New names and numbering masks, driven by tables of cases.
#include <QtTest>

#include "engine/MasqueNumero.h"
#include "engine/NouveauNom.h"

// Each slot whose name ends in _data fills a table of rows with QTest columns, and Qt Test then
// runs the slot of the same name once per row, where QFETCH reads that row's values.
class TstEngineNoms : public QObject {
  Q_OBJECT
 private slots:
  void masque_data();
  void masque();
  void masqueRefus_data();
  void masqueRefus();
  void masqueDispatch();
  void cpterDeuxPt();
  void traiterNom_data();
  void traiterNom();
  void cherchExt_data();
  void cherchExt();
  void epure_data();
  void epure();
  void titrCase_data();
  void titrCase();
  void valeurEntiere();
  void octetsNonUtf8_data();
  void octetsNonUtf8();
};

// The expected text puts item*mult+offset in place of the colon run, padded with zeros to one
// digit per colon. For example, the N°::: row gives 3*2+10 = 16, padded to three digits as 016
// after the literal N°. The stored column is what MasqueMemorise gives back afterwards.
void TstEngineNoms::masque_data() {
  QTest::addColumn<QString>("mask");
  QTest::addColumn<qint64>("item");
  QTest::addColumn<qint64>("mult");
  QTest::addColumn<qint64>("offset");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<QString>("stored");
  QTest::newRow("::- item 1") << "::-" << 1LL << 1LL << 0LL << "01-" << "::-";
  QTest::newRow("::- item 7") << "::-" << 7LL << 1LL << 0LL << "07-" << "::-";
  QTest::newRow("::- item 123") << "::-" << 123LL << 1LL << 0LL << "123-" << "::-";
  // 5 * -1 = -5. The minus sign comes before the two padded digits, so the literal "-" followed by
  // "-05" gives "--05".
  QTest::newRow("-:: negative mult") << "-::" << 5LL << -1LL << 0LL << "--05" << "-::";
  QTest::newRow("N°::: x2 +10") << "N°:::" << 3LL << 2LL << 10LL << "N°016" << "N°:::";
  // A mask without colons is literal text: the item, multiplier and offset do not change the
  // output.
  QTest::newRow("constant") << "Copy-" << 9LL << 5LL << 7LL << "Copy-" << "Copy-";
  // The 35 colons are cut down to 30 in the stored mask. The width is therefore 30 digits: 29
  // zeros and the 4.
  QTest::newRow("35 colons capped")
      << "x" + QString(35, ':') << 4LL << 1LL << 0LL << "x" + QString(29, '0') + "4"
      << "x" + QString(30, ':');
  QTest::newRow("::x") << "::x" << 2LL << 1LL << 0LL << "02x" << "::x";
  QTest::newRow("x::") << "x::" << 2LL << 1LL << 0LL << "x02" << "x::";
  // The colon count is only a minimum width. A value with more digits is written in full.
  QTest::newRow("more digits than width") << ":" << 12345LL << 1LL << 0LL << "12345" << ":";
  // 3000000000 * 99 + 999999 = 297000999999, which needs 64-bit arithmetic throughout.
  QTest::newRow("64-bit") << "::" << 3000000000LL << 99LL << 999999LL << "297000999999" << "::";
  // The lowest qint64 is written with its sign and all 19 digits. Negating it would overflow, so
  // it cannot be reached by negating its absolute value.
  QTest::newRow("lowest value") << ":" << std::numeric_limits<qint64>::min() << 1LL << 0LL
                                << "-9223372036854775808" << ":";
  // The maximum times 2 would overflow. This row expects the result to stop at the qint64 maximum
  // instead of wrapping around.
  QTest::newRow("saturates") << ":" << std::numeric_limits<qint64>::max() << 2LL << 0LL
                             << "9223372036854775807" << ":";
}

// Memoriser must accept the mask before TextePour is asked. The last check shows that the stored
// form can differ from the text given, as in the 35-colon row.
void TstEngineNoms::masque() {
  QFETCH(QString, mask);
  QFETCH(qint64, item);
  QFETCH(qint64, mult);
  QFETCH(qint64, offset);
  QFETCH(QString, expected);
  QFETCH(QString, stored);
  MasqueNumero m;
  QVERIFY(m.Memoriser(mask));
  QCOMPARE(m.TextePour(item, mult, offset), expected);
  QCOMPARE(m.MasqueMemorise(), stored);
}

// Each mask here has colons split into two separate runs, so Memoriser rejects it.
void TstEngineNoms::masqueRefus_data() {
  QTest::addColumn<QString>("mask");
  QTest::newRow("a:b:") << "a:b:";
  QTest::newRow("::x::") << "::x::";
  QTest::newRow(":-:") << ":-:";
}

// A refused mask must leave the mask stored before it in place. Both the stored text and the
// numbering it produces ("03-" for item 3) stay the same.
void TstEngineNoms::masqueRefus() {
  QFETCH(QString, mask);
  MasqueNumero m;
  QVERIFY(m.Memoriser("::-"));
  QVERIFY(!m.Memoriser(mask));
  QCOMPARE(m.MasqueMemorise(), QString("::-"));
  QCOMPARE(m.TextePour(3, 1, 0), QString("03-"));
}

void TstEngineNoms::masqueDispatch() {
  MasqueNumero m;
  bool fault = true;
  // Before any memorisation the texts are empty.
  QCOMPARE(MemPreSuffix(m, "", 4, 1, 0, &fault), QString());
  // A successful call clears the fault flag, which was set to true on purpose beforehand.
  QVERIFY(!fault);
  QCOMPARE(MemPreSuffix(m, "::-", -1, 1, 0), QString());
  QCOMPARE(MemPreSuffix(m, "a", -2, 1, 0), QString("::-"));
  QCOMPARE(MemPreSuffix(m, "a", -3, 1, 0), QString("00"));
  // Refused: answers the stored mask.
  QCOMPARE(MemPreSuffix(m, "a:b:", -1, 1, 0), QString("::-"));
  // Empty text with -2 is item number -2, not the stored mask.
  QCOMPARE(MemPreSuffix(m, "", -2, 1, 0), QString("-02-"));
  // A non-empty text with item 17, which is not one of the codes -1, -2 or -3, answers empty and
  // sets the fault flag.
  QCOMPARE(MemPreSuffix(m, "a", 17, 1, 0, &fault), QString());
  QVERIFY(fault);
  QCOMPARE(MemPreSuffix(m, "Copy-", -1, 1, 0), QString());
  QCOMPARE(MemPreSuffix(m, "a", -3, 1, 0), QString());
}

// These rows show the results: three colons give 3; a second colon run after the first gives -1
// (as in the refused masks); a negative first argument gives -1.
void TstEngineNoms::cpterDeuxPt() {
  QCOMPARE(CpterDeuxPt(0, ":::"), 3);
  QCOMPARE(CpterDeuxPt(1, "a::b"), 2);
  QCOMPARE(CpterDeuxPt(1, "a::b:"), -1);
  QCOMPARE(CpterDeuxPt(-1, ":"), -1);
}

namespace {
// Shared setup: a "::-" prefix mask, a "-::" suffix mask, a three-row extension table, the
// characters allowed for web names and the É/é replacements used by the purge. Tests that use the
// Fixture may override its fields before calling TraiterNom.
struct Fixture {
  MasqueNumero pre, suf;
  TableExt table;
  OptionsNom o;
  Fixture() {
    pre.Memoriser("::-");
    suf.Memoriser("-::");
    o.masquePrefix = &pre;
    o.masqueSuffix = &suf;
    table.ext = {".bin", ".txt", ".dat"};
    table.type = {"APPL", "", "****"};
    table.creat = {"", "****", ""};
    o.tableExt = &table;
    // traiterNom() replaces this set with one that also allows '-'. That is why the prefix "07-"
    // survives the purge there.
    o.carAutorisesWeb = CarAutorises("abcdefghijklmnopqrstuvwxyz0123456789_");
    o.carFindWeb = {"É", "é"};
    o.carReplWeb = {"E", "e"};
  }
};
}  // namespace

void TstEngineNoms::traiterNom_data() {
  QTest::addColumn<QString>("base");
  QTest::addColumn<QString>("ext");
  QTest::addColumn<bool>("keep");
  QTest::addColumn<QString>("opts");  // compact option script, see traiterNom()
  QTest::addColumn<QString>("nom");
  QTest::addColumn<QString>("nouvExt");
  QTest::newRow("nothing") << "photo" << ".jpg" << false << "" << "photo" << ".jpg";
  // Adding an extension moves the old one into the name. "report" with ".doc" becomes the name
  // "report.doc" with the extension ".txt" from memTextAjExt.
  QTest::newRow("add .txt") << "report" << ".doc" << false << "ajout=1" << "report.doc" << ".txt";
  QTest::newRow("delete ext") << "report" << ".doc" << false << "ajout=3" << "report" << "";
  // With the keep flag set, the add option is ignored and no extension is split off. The whole
  // "Photos 2024.old" is upper-cased as one name.
  QTest::newRow("folder keeps") << "Photos 2024.old" << "" << true << "ajout=1;nom=2"
                                << "PHOTOS 2024.OLD" << "";
  QTest::newRow("auto from table") << "a" << ".x" << false << "ajout=2" << "a.x" << ".txt";
  QTest::newRow("Banana first") << "Banana" << "" << false << "r=a>o" << "Bonana" << "";
  // A leading ':' on the search text replaces every match; without it, only the first match is
  // replaced (row above).
  QTest::newRow("Banana all") << "Banana" << "" << false << "r=:a>o" << "Bonono" << "";
  QTest::newRow(":A sensitive") << "Banana" << "" << false << "r=:A>o" << "Banana" << "";
  QTest::newRow(":A insensitive") << "Banana" << "" << false << "r=:A>o;ci" << "Bonono" << "";
  QTest::newRow("whole name") << "whatever" << ".txt" << false << "r=:>X" << "X" << ".txt";
  // A name emptied by the replacement becomes "NoName".
  QTest::newRow("whole name emptied") << "whatever" << "" << false << "r=:>" << "NoName" << "";
  // The prefix is added after the replacement and before the empty-name check, so the emptied name
  // gives just "07-" and never "NoName".
  QTest::newRow("emptied then prefix") << "whatever" << "" << false << "r=:>;pre" << "07-" << "";
  QTest::newRow("empty search unchanged") << "abc" << "" << false << "r=>Z" << "abc" << "";
  QTest::newRow("ext not searched") << "a" << ".aa" << false << "r=:a>b" << "b" << ".aa";
  // Without case sensitivity the search "B" finds "b", and the replacement "xY" is inserted
  // exactly as written.
  QTest::newRow("replace inserted as is") << "abc" << "" << false << "r=B>xY;ci" << "axYc" << "";
  QTest::newRow("prefix row 7") << "photo" << "" << false << "pre" << "07-photo" << "";
  QTest::newRow("prefix suffix row 7") << "photo" << "" << false << "pre;suf" << "07-photo-07" << "";
  // The purge first maps É and é to E and e, then turns spaces into '_' and removes the
  // parentheses. '(' and ')' are not in the allowed set, while '_' is.
  QTest::newRow("web purge") << "Été 2023 (1)" << "" << false << "web" << "Ete_2023_1" << "";
  QTest::newRow("purge after prefix") << "a b" << "" << false << "pre;web" << "07-a_b" << "";
  QTest::newRow("case after purge") << "été" << "" << false << "web;nom=2" << "ETE" << "";
  QTest::newRow("purge empties") << "???" << "" << false << "web" << "NoName" << "";
  QTest::newRow("lower") << "MiXeD" << ".JPG" << false << "nom=1;ext=1" << "mixed" << ".jpg";
  QTest::newRow("upper accents") << "été ß" << "" << false << "nom=2" << "ÉTÉ ß" << "";
  // A letter outside the Basic Multilingual Plane, stored as a surrogate pair, is upper-cased as
  // one character.
  QTest::newRow("upper beyond BMP") << "a\U00010428" << "" << false << "nom=2" << "A\U00010400" << "";
  QTest::newRow("lower accents") << "ÀÉÎ" << ".ÉXT" << false << "nom=1;ext=1" << "àéî" << ".éxt";
  QTest::newRow("title") << "the file (second copy)" << "" << false << "nom=3"
                         << "The File (Second Copy)" << "";
  QTest::newRow("ext title") << "a" << ".jpeg" << false << "ext=3" << "a" << ".Jpeg";
  QTest::newRow("ext upper") << "a" << ".jpeg" << false << "ext=2" << "a" << ".JPEG";
  QTest::newRow("ext empty stays") << "a" << "" << false << "ext=3" << "a" << "";
  // The case change is not applied to the "NoName" placeholder.
  QTest::newRow("NoName not cased") << "x" << "" << false << "r=:>;nom=1" << "NoName" << "";
}

// The extension table is reduced to a single ".txt" row with empty codes, and memTextAjExt gives
// the text for mode 1.
void TstEngineNoms::traiterNom() {
  QFETCH(QString, base);
  QFETCH(QString, ext);
  QFETCH(bool, keep);
  QFETCH(QString, opts);
  QFETCH(QString, nom);
  QFETCH(QString, nouvExt);
  Fixture f;
  f.o.memTextAjExt = ".txt";
  f.o.carAutorisesWeb = CarAutorises("abcdefghijklmnopqrstuvwxyz0123456789_-");
  f.table.ext = {".txt"};
  f.table.type = {""};
  f.table.creat = {""};
  // Parts of the script are separated by ';'. ajout=, nom= and ext= set integer modes, pre, suf,
  // web and ci set flags, and r=search>replace sets the replacement.
  for (const QString& part : opts.split(';', Qt::SkipEmptyParts)) {
    if (part.startsWith("ajout=")) f.o.ajoutExt = part.mid(6).toInt();
    else if (part.startsWith("nom=")) f.o.casseNom = part.mid(4).toInt();
    else if (part.startsWith("ext=")) f.o.casseExt = part.mid(4).toInt();
    else if (part == "pre") f.o.prefix = true;
    else if (part == "suf") f.o.suffix = true;
    else if (part == "web") f.o.epureNom = true;
    else if (part == "ci") f.o.casseSbl = false;
    else if (part.startsWith("r=")) {
      f.o.remplTxt = true;
      // Every r= part in the table contains '>', so at(1) always has an element here.
      const QStringList sr = part.mid(2).split('>');
      f.o.rechTxt = sr.at(0);
      f.o.remplTxtPar = sr.at(1);
    }
  }
  // The number 7 is the row being renamed. With the two-colon masks it gives "07-" as the prefix
  // and "-07" as the suffix.
  const NomCalcule r = TraiterNom(base, ext, keep, "", "", 7, f.o);
  QCOMPARE(r.nom, nom);
  QCOMPARE(r.ext, nouvExt);
}

// The lookup order these rows establish is as follows. First comes an exact type-and-creator pair.
// Next is the last row with the same type and creator "****". Then comes the first row with type
// "****" and the same creator. Otherwise the result is -1.
void TstEngineNoms::cherchExt_data() {
  QTest::addColumn<QStringList>("types");
  QTest::addColumn<QStringList>("creats");
  QTest::addColumn<QString>("T");
  QTest::addColumn<QString>("C");
  QTest::addColumn<int>("expected");
  const QStringList t1 = {"****", "", "", "", "TEXT"};
  const QStringList c1 = {"", "****", "", "****", "ttxt"};
  // Row 2 ("", "") matches exactly. It wins over row 0, which matches by type "****", and row 1,
  // which matches by creator "****".
  QTest::newRow("exact pair first") << t1 << c1 << "" << "" << 2;
  QTest::newRow("exact wins over any") << t1 << c1 << "TEXT" << "ttxt" << 4;
  QTest::newRow("last same type any creator")
      << QStringList{"", "", ""} << QStringList{"****", "x", "****"} << "" << "" << 2;
  QTest::newRow("first any type same creator")
      << QStringList{"A", "****", "****"} << QStringList{"z", "", ""} << "" << "" << 1;
  // Row 0 fits only the creator rule and row 1 fits only the type rule. The answer is 1, so the
  // type rule is tried before the creator rule.
  QTest::newRow("type rule beats creator rule")
      << QStringList{"****", ""} << QStringList{"", "****"} << "" << "" << 1;
  QTest::newRow("nothing") << QStringList{"A"} << QStringList{"B"} << "" << "" << -1;
  // With empty codes, a row holding "****" in both columns fits neither rule.
  QTest::newRow("**** type needs **** T") << QStringList{"****"} << QStringList{"****"} << ""
                                         << "" << -1;
  QTest::newRow("case-sensitive") << QStringList{"text"} << QStringList{""} << "TEXT" << ""
                                  << -1;
}

void TstEngineNoms::cherchExt() {
  QFETCH(QStringList, types);
  QFETCH(QStringList, creats);
  QFETCH(QString, T);
  QFETCH(QString, C);
  QFETCH(int, expected);
  TableExt t;
  t.type = types;
  t.creat = creats;
  // Each row gets the extension ".e<index>", so a found index can be checked through the extension
  // TraiterNom returns.
  for (int i = 0; i < types.size(); ++i) t.ext << QString(".e%1").arg(i);
  QCOMPARE(CherchExt(t, T, C), expected);

  // Through the new-name computation: the row's extension, or the missing marker.
  OptionsNom o;
  o.tableExt = &t;
  o.ajoutExt = ExtAjoutAuto;
  const NomCalcule r = TraiterNom("b", ".x", false, T, C, 1, o);
  QCOMPARE(r.nom, QString("b.x"));
  // In automatic mode the old ".x" stays in the name. The new extension is the found row's
  // extension, or MarqueManquant when CherchExt gives -1.
  QCOMPARE(r.ext, expected < 0 ? MarqueManquant : t.ext.at(expected));
}

// Characters outside the allowed set are removed. A space becomes '_' only when '_' is allowed.
// The rows show that the allowed set matches letters in either case.
void TstEngineNoms::epure_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("allowed");
  QTest::addColumn<QString>("expected");
  const QString letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  QTest::newRow("no underscore allowed") << "a b" << letters << "ab";
  QTest::newRow("underscore allowed") << "a b" << letters + "_" << "a_b";
  QTest::newRow("either case allowed") << "AbC" << "abc" << "AbC";
  QTest::newRow("removes both cases") << "xAaX" << "x" << "xX";
  QTest::newRow("parentheses allowed") << "Ete 2023 (1)" << letters + "_()" << "Ete_2023_(1)";
  // "ÉT" allows é and t in either case, so the lower-case "été" is kept whole.
  QTest::newRow("accent kept when allowed") << "été" << "ÉT" << "été";
  // The emoji is a surrogate pair and is removed whole, so no lone half is left in the result.
  QTest::newRow("non-BMP removed intact") << "a😀b" << "ab" << "ab";
}

void TstEngineNoms::epure() {
  QFETCH(QString, name);
  QFETCH(QString, allowed);
  QFETCH(QString, expected);
  QCOMPARE(EpureNom(name, allowed), expected);
}

// Upper case goes on the first character and on each character after a space or '('. A '(' at the
// very end, or on its own, has nothing after it to raise.
void TstEngineNoms::titrCase_data() {
  QTest::addColumn<QString>("in");
  QTest::addColumn<QString>("out");
  QTest::newRow("example") << "the file (second copy)" << "The File (Second Copy)";
  QTest::newRow("x(y)(z)") << "x(y)(z)" << "X(Y)(Z)";
  QTest::newRow("a (b) (c) (d)") << "a (b) (c) (d)" << "A (B) (C) (D)";
  QTest::newRow("lone (") << "(" << "(";
  QTest::newRow("ends with (") << "ab(" << "Ab(";
  QTest::newRow("accents") << "été à rome" << "Été À Rome";
  QTest::newRow("empty") << "" << "";
}

void TstEngineNoms::titrCase() {
  QFETCH(QString, in);
  QFETCH(QString, out);
  QCOMPARE(TitrCase(in), out);
}

// Leading spaces are skipped, a sign is kept and reading stops at the first non-digit. "abc" gives
// 0.
void TstEngineNoms::valeurEntiere() {
  QCOMPARE(ValeurEntiere("12"), 12);
  QCOMPARE(ValeurEntiere(" 7.9"), 7);
  QCOMPARE(ValeurEntiere("-3x"), -3);
  QCOMPARE(ValeurEntiere("abc"), 0);
}

void TstEngineNoms::octetsNonUtf8_data() {
  // A name that is not UTF-8 holds lone surrogates (one per byte): every step
  // keeps them as they are, so the disk name keeps its bytes.
  QTest::addColumn<QString>("opts");
  QTest::addColumn<QString>("attendu");
  // A single lone surrogate stands for one byte that is not UTF-8. TraiterNom and TitrCase must
  // leave it as it is.
  const QString octet = QString(QChar(0xDCFF));
  QTest::newRow("upper") << "nom=2" << "CAF" + octet;
  QTest::newRow("lower") << "nom=1" << "caf" + octet;
  QTest::newRow("title") << "nom=3" << "Caf" + octet;
  QTest::newRow("prefix") << "pre" << "07-Caf" + octet;
  QTest::newRow("replace") << "r=:a>o" << "Cof" + octet;
}

void TstEngineNoms::octetsNonUtf8() {
  QFETCH(QString, opts);
  QFETCH(QString, attendu);
  Fixture f;
  for (const QString& part : opts.split(';', Qt::SkipEmptyParts)) {
    if (part.startsWith("nom=")) f.o.casseNom = part.mid(4).toInt();
    else if (part == "pre") f.o.prefix = true;
    else if (part.startsWith("r=")) {
      f.o.remplTxt = true;
      f.o.rechTxt = part.mid(2).section('>', 0, 0);
      f.o.remplTxtPar = part.mid(2).section('>', 1);
    }
  }
  // Upper-casing the extension is set for every row, so each row also checks that ".t" plus a
  // surrogate becomes ".T" with the surrogate unchanged.
  f.o.casseExt = CasseMajuscule;
  const NomCalcule r = TraiterNom("Caf" + QString(QChar(0xDCFF)), ".t" + QString(QChar(0xDCE9)), false, "", "", 7, f.o);
  QCOMPARE(r.nom, attendu);
  QCOMPARE(r.ext, ".T" + QString(QChar(0xDCE9)));
  // The lone surrogate takes the first-letter place, so the x after it stays in lower case. The y
  // after '(' is still raised.
  QCOMPARE(TitrCase(QString(QChar(0xDCE9)) + "x (y"), QString(QChar(0xDCE9)) + "x (Y");
}

QTEST_MAIN(TstEngineNoms)
#include "tst_engine_noms.moc"
