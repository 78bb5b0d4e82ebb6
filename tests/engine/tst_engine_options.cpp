// Number fields, date offset text, sub-folder level, extension table check
// and the date text of the list.
#include <QtTest>

#include "engine/OptionsNombre.h"
#include "engine/TexteDate.h"

// ChampNombre is used as a QTest column type. addColumn and QFETCH need it registered as a
// metatype.
Q_DECLARE_METATYPE(ChampNombre)

class TstEngineOptions : public QObject {
  Q_OBJECT
 private slots:
  void champ_data();
  void champ();
  void fleches();
  void decalageDate_data();
  void decalageDate();
  void nivSsDoss_data();
  void nivSsDoss();
  void listeExt_data();
  void listeExt();
  void listeExtPartielle();
  void texteDate_data();
  void texteDate();
};

// The tests run in UTC: the day as the locale writes it, then HH:mm:ss. Rows
// come in order, so consecutive cases also cross the cached day.
void TstEngineOptions::texteDate_data() {
  QTest::addColumn<qint64>("secondes");
  QTest::addColumn<QDate>("jour");
  QTest::addColumn<QString>("heure");
  QTest::newRow("epoch") << qint64(0) << QDate(1970, 1, 1) << "00:00:00";
  QTest::newRow("a photo") << qint64(1236970982) << QDate(2009, 3, 13) << "19:03:02";
  QTest::newRow("same day") << qint64(1236985199) << QDate(2009, 3, 13) << "22:59:59";
  // 1236988800 is an exact multiple of 86400. The second before it is the last second of 13 March
  // and this row is the first of the 14th, which checks the change of the cached day.
  QTest::newRow("last second of a day") << qint64(1236988799) << QDate(2009, 3, 13) << "23:59:59";
  QTest::newRow("next day") << qint64(1236988800) << QDate(2009, 3, 14) << "00:00:00";
  // -1 must fall on the previous day at 23:59:59. This needs rounding down, not truncation toward
  // zero.
  QTest::newRow("before 1970") << qint64(-1) << QDate(1969, 12, 31) << "23:59:59";
}

void TstEngineOptions::texteDate() {
  QFETCH(qint64, secondes);
  QFETCH(QDate, jour);
  QFETCH(QString, heure);
  const QLocale l;
  QCOMPARE(TexteDateSec(secondes), l.toString(jour, l.dateFormat(QLocale::ShortFormat)) + " " + heure);
  // TexteDate for a QDateTime must give the same text as TexteDateSec for the same number of
  // seconds.
  QCOMPARE(TexteDate(QDateTime::fromSecsSinceEpoch(secondes)), TexteDateSec(secondes));
}

// A refused text keeps the current value. The affiche column is what the field is rewritten to,
// and a null affiche means the typed text is left in place.
void TstEngineOptions::champ_data() {
  QTest::addColumn<ChampNombre>("champ");
  QTest::addColumn<QString>("texte");
  QTest::addColumn<qint64>("courant");
  QTest::addColumn<bool>("accepte");
  QTest::addColumn<int>("bips");
  QTest::addColumn<qint64>("valeur");
  QTest::addColumn<QString>("affiche");  // null: the field keeps the typed text
  const auto D = ChampNombre::Decalage;
  const auto M = ChampNombre::Multiplicateur;
  const auto S = ChampNombre::Secondes;
  // An accepted positive number with no sign is shown again with a '+'. Zero is shown as "0" with
  // no sign (rows 396–398).
  QTest::newRow("12") << D << "12" << 0LL << true << 0 << 12LL << "+12";
  QTest::newRow("-5 stays") << D << "-5" << 0LL << true << 0 << -5LL << QString();
  QTest::newRow("+12 stays") << D << "+12" << 0LL << true << 0 << 12LL << QString();
  QTest::newRow("007") << D << "007" << 0LL << true << 0 << 7LL << "+7";
  QTest::newRow("+0") << D << "+0" << 3LL << true << 0 << 0LL << "0";
  QTest::newRow("-0") << D << "-0" << 3LL << true << 0 << 0LL << "0";
  QTest::newRow("000") << D << "000" << 3LL << true << 0 << 0LL << "0";
  // With two leading signs, the first one decides in these rows: "-+5" gives -5 and "+-5" gives
  // +5, whatever the current value.
  QTest::newRow("-+5 at 5") << D << "-+5" << 5LL << true << 0 << -5LL << "-5";
  QTest::newRow("+-5 at -5") << D << "+-5" << -5LL << true << 0 << 5LL << "+5";
  QTest::newRow("+-5 at 0") << D << "+-5" << 0LL << true << 0 << 5LL << "+5";
  // Trailing letters, decimals, exponents, a sign on its own and inner spaces are all refused with
  // one beep. The field then shows the current value again.
  QTest::newRow("12a") << D << "12a" << 4LL << false << 1 << 4LL << "+4";
  QTest::newRow("1.5") << D << "1.5" << 4LL << false << 1 << 4LL << "+4";
  QTest::newRow("1e3") << D << "1e3" << 4LL << false << 1 << 4LL << "+4";
  QTest::newRow("lone +") << D << "+" << -4LL << false << 1 << -4LL << "-4";
  QTest::newRow("lone +-") << D << "+-" << 0LL << false << 1 << 0LL << "0";
  QTest::newRow("space") << D << "1 2" << 0LL << false << 1 << 0LL << "0";
  // A number in range for parsing but beyond ±999999 is accepted. It is clamped to the limit with
  // one beep.
  QTest::newRow("clamp high") << D << "1234567" << 0LL << true << 1 << 999999LL << "+999999";
  QTest::newRow("clamp low") << D << "-2000000000" << 0LL << true << 1 << -999999LL << "-999999";
  QTest::newRow("beyond 32 bits") << D << "3000000000" << 1LL << false << 1 << 1LL << "+1";
  QTest::newRow("empty offset") << D << "" << 9LL << true << 0 << 0LL << "0";
  // An empty field stands for the neutral value: 0 for an offset and 1 for a multiplier.
  QTest::newRow("empty mult") << M << "" << 5LL << true << 0 << 1LL << "+1";
  // The multiplier cannot be 0. It becomes 1 with a beep, and ±120 are clamped to ±99, while +200
  // is refused outright.
  QTest::newRow("mult 0") << M << "0" << 5LL << true << 1 << 1LL << "+1";
  QTest::newRow("mult +120") << M << "+120" << 5LL << true << 1 << 99LL << "+99";
  QTest::newRow("mult -120") << M << "-120" << 5LL << true << 1 << -99LL << "-99";
  QTest::newRow("mult +200") << M << "+200" << 5LL << false << 1 << 5LL << "+5";
  // The seconds field takes the full 32-bit range without beeping. 2147483648, one past the
  // maximum, is refused, and the field goes back to the current value 0.
  QTest::newRow("sec min") << S << "-2147483648" << 0LL << true << 0 << -2147483648LL << QString();
  QTest::newRow("sec max+1") << S << "2147483648" << 0LL << false << 1 << 0LL << "0";
}

void TstEngineOptions::champ() {
  QFETCH(ChampNombre, champ);
  QFETCH(QString, texte);
  QFETCH(qint64, courant);
  QFETCH(bool, accepte);
  QFETCH(int, bips);
  QFETCH(qint64, valeur);
  QFETCH(QString, affiche);
  const ValidationNombre v = ValiderChampNombre(champ, texte, courant);
  QCOMPARE(v.accepte, accepte);
  QCOMPARE(v.bips, bips);
  QCOMPARE(v.valeur, valeur);
  QCOMPARE(v.texteChamp.isNull(), affiche.isNull());
  if (!affiche.isNull()) QCOMPARE(v.texteChamp, affiche);
  // What the field finally shows is stable: validating it again changes nothing.
  const QString shown = v.texteChamp.isNull() ? texte : v.texteChamp;
  // Validating the text the field finally shows, with the value just computed, must be accepted
  // with no beep and no rewrite. Otherwise the field would change again each time it is checked.
  const ValidationNombre again = ValiderChampNombre(champ, shown, v.valeur);
  QVERIFY(again.accepte);
  QCOMPARE(again.bips, 0);
  QCOMPARE(again.valeur, v.valeur);
  QVERIFY(again.texteChamp.isNull());
}

void TstEngineOptions::fleches() {
  // Multiplier down: 2, 1, -1, -2; with Alt 20, 10, 1, -9; up with Alt -20, -10, -1, 9.
  QStringList seq;
  QString t = "+2";
  // Each step goes through FlecheMultiplicateur, then ValeurEntiere, then TexteNombreSigne, and
  // the result is fed into the next step. The multiplier skips 0: a step down from +1 lands on -1.
  for (int i = 0; i < 3; ++i) seq << (t = TexteNombreSigne(ValeurEntiere(FlecheMultiplicateur(t, false, false))));
  QCOMPARE(seq, QStringList({"+1", "-1", "-2"}));
  seq.clear();
  t = "+20";
  for (int i = 0; i < 3; ++i) seq << (t = TexteNombreSigne(ValeurEntiere(FlecheMultiplicateur(t, false, true))));
  QCOMPARE(seq, QStringList({"+10", "+1", "-9"}));
  seq.clear();
  t = "-20";
  for (int i = 0; i < 3; ++i) seq << (t = TexteNombreSigne(ValeurEntiere(FlecheMultiplicateur(t, true, true))));
  QCOMPARE(seq, QStringList({"-10", "-1", "+9"}));
  // The offset arrow does not clamp: "+999999" up gives "1000000". Validation then clamps it back
  // to 999999 with one beep.
  QCOMPARE(FlecheDecalage("+999999", true, false), QString("1000000"));
  const ValidationNombre v = ValiderChampNombre(ChampNombre::Decalage, "1000000", 999999);
  QCOMPARE(v.valeur, 999999);
  QCOMPARE(v.bips, 1);
  // With Alt the offset moves by 10, so -5 down gives -15. Up from 0 gives "1" without a '+'.
  QCOMPARE(FlecheDecalage("-5", false, true), QString("-15"));
  QCOMPARE(FlecheDecalage("0", true, false), QString("1"));
}

void TstEngineOptions::decalageDate_data() {
  QTest::addColumn<qint64>("s");
  QTest::addColumn<QString>("texte");
  QTest::newRow("zero") << 0LL << "+0 days 0:00:00";
  // 90061 = 86400 + 3600 + 60 + 1, which is one day, one hour, one minute and one second.
  QTest::newRow("1d1h1m1s") << 90061LL << "+1 days 1:01:01";
  // 2147483648 = 24855 * 86400 + 11648, and 11648 s is 3:14:08. The day count has a space before
  // its last three digits, as in the 64-bit row.
  QTest::newRow("lowest 32-bit") << -2147483648LL << "-24 855 days 3:14:08";
  QTest::newRow("999 days") << 999LL * 86400 << "+999 days 0:00:00";
  // The sign follows the total, not the day count, so -60 gives "-0 days".
  QTest::newRow("-60") << -60LL << "-0 days 0:01:00";
  // The lowest qint64 cannot be negated. Its size is 106751991167300 days plus 55808 s, and 55808
  // s is 15:30:08.
  QTest::newRow("64-bit") << std::numeric_limits<qint64>::min()
                          << "-106751991167 300 days 15:30:08";
}

void TstEngineOptions::decalageDate() {
  QFETCH(qint64, s);
  QFETCH(QString, texte);
  QCOMPARE(TexteDecalageDate(s, " days "), texte);
}

void TstEngineOptions::nivSsDoss_data() {
  QTest::addColumn<QString>("t");
  QTest::addColumn<bool>("ok");
  // From these rows: 0 to 9999 are accepted and spaces around the number are allowed. Empty,
  // letters, negative and larger values are refused.
  QTest::newRow("0") << "0" << true;
  QTest::newRow("9999") << "9999" << true;
  QTest::newRow(" 12 ") << " 12 " << true;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("letters") << "ab" << false;
  QTest::newRow("-1") << "-1" << false;
  QTest::newRow("10000") << "10000" << false;
  QTest::newRow("70000") << "70000" << false;
}

void TstEngineOptions::nivSsDoss() {
  QFETCH(QString, t);
  QFETCH(bool, ok);
  QCOMPARE(VerifNivSsDoss(t), ok);
}

void TstEngineOptions::listeExt_data() {
  QTest::addColumn<QString>("ext");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("creat");
  QTest::addColumn<bool>("ok");
  // An extension needs one leading dot and nothing else after it, and must not contain a space,
  // '/' or ':'. It can have at most 50 characters after the dot. Type and creator codes are
  // accepted empty or with four characters, "****" included, and are refused with three or five
  // characters or with a tab.
  QTest::newRow(".JPG JPEG 8BIM") << ".JPG" << "JPEG" << "8BIM" << true;
  QTest::newRow("no dot") << "jpg" << "" << "" << false;
  QTest::newRow("second dot") << ".tar.gz" << "" << "" << false;
  QTest::newRow("space") << ".a b" << "" << "" << false;
  QTest::newRow("bare dot") << "." << "" << "" << false;
  QTest::newRow("slash") << ".a/b" << "" << "" << false;
  QTest::newRow("colon") << ".a:b" << "" << "" << false;
  QTest::newRow("51 chars") << "." + QString(51, 'a') << "" << "" << false;
  QTest::newRow("50 chars") << "." + QString(50, 'a') << "" << "" << true;
  QTest::newRow("type 3") << ".a" << "ABC" << "" << false;
  QTest::newRow("creat 5") << ".a" << "" << "ABCDE" << false;
  QTest::newRow("any codes") << ".a" << "****" << "****" << true;
  QTest::newRow("tab in code") << ".a" << "AB\tC" << "" << false;
}

void TstEngineOptions::listeExt() {
  QFETCH(QString, ext);
  QFETCH(QString, type);
  QFETCH(QString, creat);
  QFETCH(bool, ok);
  TableExt t{{ext}, {type}, {creat}};
  QCOMPARE(VerifListeExt(t), ok);
  // Checking also lower-cases the extension in the table itself. For these one-row tables that is
  // expected whether the row is accepted or not.
  QCOMPARE(t.ext.at(0), ext.toLower());
}

// Lower-casing goes up to and including the first bad row. "BAD" becomes "bad" and the ".E" after
// it is untouched, so the table is left partly changed.
void TstEngineOptions::listeExtPartielle() {
  TableExt t{{".A", ".B", ".C", "BAD", ".E"}, {"", "", "", "", ""}, {"", "", "", "", ""}};
  QVERIFY(!VerifListeExt(t));
  QCOMPARE(t.ext, QStringList({".a", ".b", ".c", "bad", ".E"}));
  // Columns of unequal length are refused before any row is lower-cased. An empty table is
  // accepted.
  TableExt uneven{{".A", ".B"}, {""}, {"", ""}};
  QVERIFY(!VerifListeExt(uneven));
  QCOMPARE(uneven.ext, QStringList({".A", ".B"}));
  TableExt empty;
  QVERIFY(VerifListeExt(empty));
}

QTEST_MAIN(TstEngineOptions)
#include "tst_engine_options.moc"
