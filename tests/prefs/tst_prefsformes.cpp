// Value forms of the preferences file, driven by tables.
#include "prefs/PrefsFormes.h"

#include <QtTest>

using namespace PrefsFormes;

// Data-driven QtTest cases for the value forms in PrefsFormes. Each `_data` slot builds a table
// whose rows the matching slot of the same name runs one by one through QFETCH.
class TstPrefsFormes : public QObject {
  Q_OBJECT
 private slots:
  void booleen_data();
  void booleen();
  void nombres_data();
  void nombres();
  void cadres_data();
  void cadres();
  void cadreWinMain_data();
  void cadreWinMain();
  void multiplicateur_data();
  void multiplicateur();
  void decalage_data();
  void decalage();
  void secondes_data();
  void secondes();
  void index_data();
  void index();
  void niveau_data();
  void niveau();
  void masques_data();
  void masques();
  void listes();
  void drapeaux();
  void chemins();
  void dates();
};

void TstPrefsFormes::booleen_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<bool>("attendu");
  // Only the exact word true in any letter case reads as true. A trailing blank, "1", "yes" or an
  // empty string all read as false.
  QTest::newRow("True") << "True" << true;
  QTest::newRow("true") << "true" << true;
  QTest::newRow("TRUE") << "TRUE" << true;
  QTest::newRow("False") << "False" << false;
  QTest::newRow("1") << "1" << false;
  QTest::newRow("trailing space") << "True " << false;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("Faux") << "Faux" << false;
  QTest::newRow("yes") << "yes" << false;
}

void TstPrefsFormes::booleen() {
  QFETCH(QString, valeur);
  QFETCH(bool, attendu);
  QCOMPARE(lireBooleen(valeur), attendu);
  // Round trip: writing a flag with texteBooleen and reading it back must give the same flag.
  QCOMPARE(lireBooleen(texteBooleen(attendu)), attendu);
}

void TstPrefsFormes::nombres_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<double>("lenient");
  QTest::addColumn<int>("entier");
  QTest::addColumn<int>("index");
  // The three number readers are compared on the same text. nombreLenient keeps the leading
  // numeric prefix as a double. entier32 truncates that toward zero, so 2.9 gives 2 and -0.5 gives
  // 0. nombreIndex folds the result to 16 bits.
  QTest::newRow("plain") << "42" << 42.0 << 42 << 42;
  QTest::newRow("fraction") << "55.7" << 55.7 << 55 << 55;
  QTest::newRow("2.9") << "2.9" << 2.9 << 2 << 2;
  QTest::newRow("-0.5") << "-0.5" << -0.5 << 0 << 0;
  // Folding to 16 bits: 65538 - 65536 = 2, 70000 - 65536 = 4464, 65535 lands on -1, and 65536
  // lands on 0.
  QTest::newRow("65538") << "65538" << 65538.0 << 65538 << 2;
  QTest::newRow("65535") << "65535" << 65535.0 << 65535 << -1;
  QTest::newRow("2^16+44") << "65580" << 65580.0 << 65580 << 44;
  QTest::newRow("70000") << "70000" << 70000.0 << 70000 << 4464;
  QTest::newRow("65536") << "65536" << 65536.0 << 65536 << 0;
  // Results outside 32 bits, including infinity from "1e999" or 5000 nines, give INT_MIN from
  // entier32 and 0 from nombreIndex.
  QTest::newRow("beyond 32 bits") << "5000000000" << 5e9 << int(INT_MIN) << 0;
  QTest::newRow("not a number") << "abc" << 0.0 << 0 << 0;
  QTest::newRow("empty") << "" << 0.0 << 0 << 0;
  // Trailing junk after the number is dropped, a plus sign and a leading blank are accepted, and
  // an "e" with no digits after it ends the number.
  QTest::newRow("sign and tail") << "+12abc" << 12.0 << 12 << 12;
  QTest::newRow("leading blank") << " 7" << 7.0 << 7 << 7;
  QTest::newRow("exponent") << "1e3" << 1000.0 << 1000 << 1000;
  QTest::newRow("bare e") << "3e" << 3.0 << 3 << 3;
  QTest::newRow("point only") << ".5" << 0.5 << 0 << 0;
  QTest::newRow("minus alone") << "-" << 0.0 << 0 << 0;
  QTest::newRow("huge exponent") << "1e999" << qInf() << int(INT_MIN) << 0;
  QTest::newRow("many digits") << QString(5000, u'9') << qInf() << int(INT_MIN) << 0;
  QTest::newRow("-1") << "-1" << -1.0 << -1 << -1;
  QTest::newRow("32-bit min") << "-2147483648" << -2147483648.0 << int(INT_MIN) << 0;
}

void TstPrefsFormes::nombres() {
  QFETCH(QString, valeur);
  QFETCH(double, lenient);
  QFETCH(int, entier);
  QFETCH(int, index);
  QCOMPARE(nombreLenient(valeur), lenient);
  QCOMPARE(entier32(valeur), entier);
  QCOMPARE(int(nombreIndex(valeur)), index);
}

void TstPrefsFormes::cadres_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<QList<int>>("cadre");
  // A frame has four integer fields read through the index form, which is why 70000 becomes 4464.
  // Missing or non-numeric fields become 0, and fields past the fourth are ignored.
  QTest::newRow("four") << "100,100,900,700" << QList<int>{100, 100, 900, 700};
  QTest::newRow("two fields") << "500,60" << QList<int>{500, 60, 0, 0};
  QTest::newRow("wrap and -1") << "70000,-1,0,0" << QList<int>{4464, -1, 0, 0};
  QTest::newRow("extra fields") << "1,2,3,4,5,6" << QList<int>{1, 2, 3, 4};
  QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0};
  QTest::newRow("words") << "a,b,c,d" << QList<int>{0, 0, 0, 0};
}

void TstPrefsFormes::cadres() {
  QFETCH(QString, valeur);
  QFETCH(QList<int>, cadre);
  const Cadre lu = lireCadre(valeur);
  QCOMPARE((QList<int>{lu[0], lu[1], lu[2], lu[3]}), cadre);
  // Writing a frame and reading it back must reproduce it field for field.
  QCOMPARE(lireCadre(texteCadre(lu)), lu);
}

void TstPrefsFormes::cadreWinMain_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<QString>("attendu");
  // Fallback frame expected whenever the saved frame is rejected for a 1920x1080 screen.
  const QString def = "20,60,860,640";
  QTest::newRow("fits") << "100,100,900,700" << "100,100,900,700";
  // The top edge must be at least 20, the width at least 820 and the height at least 560.
  QTest::newRow("top 19") << "100,19,900,700" << def;
  QTest::newRow("top 20") << "100,20,900,700" << "100,20,900,700";
  QTest::newRow("width 819") << "100,100,819,700" << def;
  QTest::newRow("height 559") << "100,100,900,559" << def;
  // Edges may touch the screen border: 1020 + 900 = 1920 and 380 + 700 = 1080 are kept. One pixel
  // more, or a left edge of -1, falls back to the default.
  QTest::newRow("right edge on screen edge") << "1020,100,900,700" << "1020,100,900,700";
  QTest::newRow("right edge beyond") << "1021,100,900,700" << def;
  QTest::newRow("bottom edge on screen edge") << "0,380,900,700" << "0,380,900,700";
  QTest::newRow("bottom beyond") << "0,381,900,700" << def;
  QTest::newRow("left -1") << "-1,100,900,700" << def;
  QTest::newRow("two fields") << "100,100" << def;
  QTest::newRow("never saved") << "-1,-1,0,0" << def;
  // Even large fields that survive 16-bit folding are refused once they overflow the screen.
  QTest::newRow("wrapped huge") << "32767,32767,32767,32767" << def;
}

void TstPrefsFormes::cadreWinMain() {
  QFETCH(QString, valeur);
  QFETCH(QString, attendu);
  QCOMPARE(texteCadre(cadreWinMainTeste(lireCadre(valeur), 1920, 1080)), attendu);
}

void TstPrefsFormes::multiplicateur_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<int>("attendu");  // 0: refused
  // Accepted multipliers are nonzero integers from -99 to 99. The expected value is simply the
  // text converted with toInt.
  for (const char* ok : {"5", "-99", "99", "1", "-3"}) QTest::newRow(ok) << ok << QString(ok).toInt();
  // Refusals show the strict form: no plus sign, leading zero, blank, decimal point or "-0".
  // Values out of range such as 100 or 261 are refused as well. A refused entry compares as 0
  // through value_or.
  for (const char* non : {"100", "-100", "0", "+5", "05", "5.0", "abc", " 5", "", "261", "5 ", "-0"})
    QTest::newRow(qPrintable(QStringLiteral("refused '%1'").arg(non))) << non << 0;
}

void TstPrefsFormes::multiplicateur() {
  QFETCH(QString, valeur);
  QFETCH(int, attendu);
  QCOMPARE(lireMultiplicateur(valeur).value_or(0), attendu);
}

void TstPrefsFormes::decalage_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<bool>("accepte");
  QTest::addColumn<int>("attendu");
  // Offsets must lie within -999999 to 999999 in strict form. Zero is allowed here, unlike for the
  // multiplier.
  for (const char* ok : {"999999", "-999999", "0", "12"}) QTest::newRow(ok) << ok << true << QString(ok).toInt();
  for (const char* non : {"1000000", "+12", "007", "12 ", "abc", "", "-1000000"})
    QTest::newRow(qPrintable(QStringLiteral("refused '%1'").arg(non))) << non << false << 0;
}

void TstPrefsFormes::decalage() {
  QFETCH(QString, valeur);
  QFETCH(bool, accepte);
  QFETCH(int, attendu);
  const auto v = lireDecalage(valeur);
  QCOMPARE(v.has_value(), accepte);
  // The value is compared only when the text was accepted, since a refused entry carries no value.
  if (v) QCOMPARE(*v, attendu);
}

void TstPrefsFormes::secondes_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<bool>("accepte");
  QTest::addColumn<qint64>("attendu");
  QTest::newRow("3600") << "3600" << true << qint64(3600);
  QTest::newRow("-86400") << "-86400" << true << qint64(-86400);
  // Seconds accept the full signed 32-bit range but refuse 3000000000, exponents, decimals, a
  // leading zero or plus sign, and a trailing blank.
  QTest::newRow("32-bit min") << "-2147483648" << true << qint64(INT_MIN);
  QTest::newRow("32-bit max") << "2147483647" << true << qint64(INT_MAX);
  for (const char* non : {"+3600", "03600", "3600.0", "1e3", "", "3000000000", "3600 "})
    QTest::newRow(qPrintable(QStringLiteral("refused '%1'").arg(non))) << non << false << qint64(0);
}

void TstPrefsFormes::secondes() {
  QFETCH(QString, valeur);
  QFETCH(bool, accepte);
  QFETCH(qint64, attendu);
  const auto v = lireSecondes(valeur);
  QCOMPARE(v.has_value(), accepte);
  if (v) QCOMPARE(qint64(*v), attendu);
}

void TstPrefsFormes::index_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("attendu");  // -100: ignored
  // lireIndex accepts up to and including the given maximum. Fractions truncate, so 1.7 gives 1.
  QTest::newRow("3 of 3") << "3" << 3 << 3;
  // An index above the maximum, or a negative one, yields no value. The sentinel -100 stands for
  // that refusal.
  QTest::newRow("4 of 3") << "4" << 3 << -100;
  QTest::newRow("-1") << "-1" << 3 << -100;
  QTest::newRow("2.9") << "2.9" << 3 << 2;
  // Empty or non-numeric text reads as 0 and is accepted. 65536 and 65538 fold to 0 and 2 before
  // the range check.
  QTest::newRow("empty") << "" << 3 << 0;
  QTest::newRow("abc") << "abc" << 2 << 0;
  QTest::newRow("65536") << "65536" << 3 << 0;
  QTest::newRow("65538") << "65538" << 2 << 2;
  QTest::newRow("1.7") << "1.7" << 2 << 1;
}

void TstPrefsFormes::index() {
  QFETCH(QString, valeur);
  QFETCH(int, maximum);
  QFETCH(int, attendu);
  QCOMPARE(lireIndex(valeur, maximum).value_or(-100), attendu);
}

void TstPrefsFormes::niveau_data() {
  QTest::addColumn<QString>("valeur");
  QTest::addColumn<bool>("accepte");
  // The subfolder level tolerates leading blanks and fractions. Refused entries fall outside
  // 0..9999, are non-numeric, or carry a trailing letter.
  for (const char* ok : {"25", "0", "9999", " 12", "1 0", "12.5", "-0.5"}) QTest::newRow(ok) << ok << true;
  // 65536 and 70000 are refused, so this check does not use the 16-bit folding that the index
  // reader applies.
  for (const char* non : {"10000", "-1", "abc", "", "70000", "65536", "12a", "1e400", "   "})
    QTest::newRow(qPrintable(QStringLiteral("refused '%1'").arg(non))) << non << false;
}

void TstPrefsFormes::niveau() {
  QFETCH(QString, valeur);
  QFETCH(bool, accepte);
  QCOMPARE(niveauSsDossValide(valeur), accepte);
}

void TstPrefsFormes::masques_data() {
  QTest::addColumn<QString>("valeur");
  // The column holds the mask as stored, or "!" when texteMasqueValide refuses it.
  QTest::addColumn<QString>("memorise");  // "!": refused
  QTest::newRow("three digits") << "IMG_:::" << "IMG_:::";
  QTest::newRow("default prefix") << "::-" << "::-";
  QTest::newRow("no number") << "abc" << "abc";
  // A valid mask is 1 to 50 characters long, contains no slash, backslash or tab, and has at most
  // one run of colons.
  QTest::newRow("two runs") << "a:b:" << "!";
  QTest::newRow("51 characters") << QString(51, u'a') << "!";
  QTest::newRow("50 characters") << QString(50, u'a') << QString(50, u'a');
  QTest::newRow("backslash") << "a\\b:" << "!";
  QTest::newRow("slash") << "a/b:" << "!";
  QTest::newRow("tab") << "a\t:" << "!";
  QTest::newRow("empty") << "" << "!";
  // A single run of 35 colons is accepted but stored cut to 30.
  QTest::newRow("35 colons") << QString(35, u':') << QString(30, u':');
}

void TstPrefsFormes::masques() {
  QFETCH(QString, valeur);
  QFETCH(QString, memorise);
  std::optional<QString> m;
  // memoriserMasque runs only after validation passes, matching the order callers are expected to
  // follow.
  if (texteMasqueValide(valeur)) m = memoriserMasque(valeur);
  QCOMPARE(m.value_or("!"), memorise);
}

void TstPrefsFormes::listes() {
  // Splitting an empty string yields no fields. Empty fields between two separators are kept.
  QCOMPARE(decouper("", u'\t'), QStringList());
  QCOMPARE(decouper("a", u'\t'), QStringList{"a"});
  QCOMPARE(decouper("a\t\tb", u'\t'), (QStringList{"a", "", "b"}));
  // Field numbers for champ start at 1. Asking past the last field gives an empty string.
  QCOMPARE(champ("a\tb", u'\t', 2), QString("b"));
  QCOMPARE(champ("a", u'\t', 2), QString());
  QCOMPARE(champ("a,b,c", u',', 3), QString("c"));
  // Table lookup ignores letter case, and a value not found gives index 0.
  QCOMPARE(indexDansTable({"System", "10", "12"}, "system"), 0);
  QCOMPARE(indexDansTable({"0", "10", "12"}, "12"), 2);
  QCOMPARE(indexDansTable({"0", "10", "12"}, "17"), 0);
}

void TstPrefsFormes::drapeaux() {
  // Any entry other than a true form reads as false. Writing joins the flags with tabs.
  QCOMPARE(lireDrapeaux("True\tFalse\tyes"), (QList<bool>{true, false, false}));
  QCOMPARE(lireDrapeaux(""), QList<bool>());
  QCOMPARE(texteDrapeaux({}), QString());
  QCOMPARE(texteDrapeaux({true, false}), QString("True\tFalse"));
  QList<bool> beaucoup(40000, true);
  // 40000 flags written out are read back capped at MaxDrapeaux entries.
  QCOMPARE(lireDrapeaux(texteDrapeaux(beaucoup)).size(), MaxDrapeaux);
}

void TstPrefsFormes::chemins() {
  QTemporaryDir tmp;
  QVERIFY(tmp.isValid());
  const QString dossier = tmp.path() + "/dossier";
  const QString fichier = tmp.path() + "/fichier.txt";
  QVERIFY(QDir().mkdir(dossier));
  QFile f(fichier);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.close();
  QVERIFY(QFile::link(tmp.path() + "/absent", tmp.path() + "/lien"));

  // Directories are written with a trailing slash, which lireChemin removes again when reading.
  QCOMPARE(texteChemin(dossier), dossier + "/");
  QCOMPARE(texteChemin(fichier), fichier);
  QCOMPARE(texteChemin(""), QString());
  QCOMPARE(lireChemin(texteChemin(dossier)), dossier);
  QCOMPARE(lireChemin(texteChemin(fichier)), fichier);
  // A symbolic link whose target is absent still counts as an existing item.
  QCOMPARE(lireChemin(tmp.path() + "/lien"), tmp.path() + "/lien");  // a broken link is still an item
  QCOMPARE(lireChemin(""), QString());
  // Missing items, relative paths and backslash-style paths all read as empty. The root "/" is
  // kept as is.
  QCOMPARE(lireChemin(tmp.path() + "/parti"), QString());
  QCOMPARE(lireChemin("relatif/chemin"), QString());
  QCOMPARE(lireChemin("C:\\Users\\x"), QString());
  QCOMPARE(lireChemin("/"), QString("/"));
}

void TstPrefsFormes::dates() {
  const QDateTime d(QDate(2026, 3, 4), QTime(5, 6, 7));
  // Dates are written as year-month-day with a 24-hour time to the second.
  QCOMPARE(texteDate(d), QString("2026-03-04 05:06:07"));
  QCOMPARE(lireDate("2026-03-04 05:06:07").value_or(QDateTime()), d);
  // A date without a time reads as midnight. Unparseable text, an empty string or an invalid month
  // gives no value.
  QCOMPARE(lireDate("2026-03-04").value_or(QDateTime()), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
  QVERIFY(!lireDate("hier").has_value());
  QVERIFY(!lireDate("").has_value());
  QVERIFY(!lireDate("2026-13-04 05:06:07").has_value());
}

QTEST_MAIN(TstPrefsFormes)
#include "tst_prefsformes.moc"
