// The date and time chooser's computations: placement, the range and the
// whole-second dates, typing in the fields, the arrows and pop-ups, the
// synchronisation of the controls, the display mode and the live clock's
// period. The dates run under UTC (the test runner's zone) and, for the
// daylight-saving cases, in Europe/Paris.
#include "tests/support/TestSupport.h"
#include "windows/CalendDates.h"
#include "windows/CalendHorloge.h"
#include "windows/CalendPlace.h"
#include "windows/CalendSaisie.h"
#include "windows/CalendSync.h"

#include <ctime>

using CalendDates::Fuseau;
// Registering Fuseau lets it serve as a QTest column type for addColumn and QFETCH in
// dateInitiale.
Q_DECLARE_METATYPE(CalendDates::Fuseau)

namespace {

// Europe/Paris has a skipped hour on 2024-03-31 (02:00 to 03:00) and a repeated hour on
// 2024-10-27, which the daylight-saving rows rely on.
const QTimeZone Paris("Europe/Paris");

// Local time: UTC under the test runner.
QDateTime local(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }
// Builds a wall-clock time in the Paris zone whatever the runner's local zone is, so expected
// values do not depend on the machine.
QDateTime paris(int y, int mo, int d, int h, int mi, int s) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Paris);
}

// One synchronisation as the window runs it after a change, the controls
// holding what the previous synchronisation wrote.
CalendSync::Actualisation synchro(qint16 code, const QDateTime& date, const QDateTime& dateRet, qint16 mode = 0,
                                  std::array<QString, 3> champs = {}, int ligneAnnee = -1, bool horloge = false) {
  // Only the fields the window state needs are set. actualEnCours is left as Controles provides
  // it, and none of these calls report it.
  CalendSync::Controles c;
  c.date = date;
  c.dateRet = dateRet;
  c.displMod = mode;
  c.horlogeEnMarche = horloge;
  c.champs = champs;
  c.ligneAnnee = ligneAnnee;
  // The C locale keeps labels and field texts independent of the runner's locale.
  return CalendSync::ActualisTout(code, c, QLocale::c());
}

// Local time moved to another zone for one test, put back afterwards.
class ZoneLocale {
 public:
  // The constructor saves the current TZ, then installs the requested zone. The destructor puts
  // the saved value back, so the change lasts only for the test's scope.
  explicit ZoneLocale(const QByteArray& tz) : avant_(qgetenv("TZ")) {
    qputenv("TZ", tz);
    // tzset makes the C runtime re-read TZ. Without it, local-time conversions would keep the
    // previous zone.
    tzset();
  }
  ~ZoneLocale() {
    qputenv("TZ", avant_);
    tzset();
  }

 private:
  QByteArray avant_;
};

}  // namespace

class TstCalendLogic : public QObject {
  Q_OBJECT
 private slots:
  // --- Placement -------------------------------------------------------------
  void placer_data() {
    // The rows imply a 304 by 228 window. x is clamped to the display's left and right edges, and
    // y is kept at least 60 from the display's top and clamped to its bottom.
    QTest::addColumn<QPoint>("demande");
    QTest::addColumn<QRect>("ecran");
    QTest::addColumn<QPoint>("attendu");
    const QRect e(0, 0, 1920, 1080);
    QTest::newRow("fits") << QPoint(500, 400) << e << QPoint(500, 400);
    QTest::newRow("x below 0") << QPoint(-40, 400) << e << QPoint(0, 400);
    // 1700 + 304 passes 1920, so x becomes 1920 − 304 = 1616.
    QTest::newRow("x past the right edge") << QPoint(1700, 400) << e << QPoint(1920 - 304, 400);
    QTest::newRow("y below 60 gives 60") << QPoint(500, 10) << e << QPoint(500, 60);
    // 1000 + 228 passes 1080, so y becomes 1080 − 228 = 852.
    QTest::newRow("y past the bottom") << QPoint(500, 1000) << e << QPoint(500, 1080 - 228);
    // The right-edge clamp is applied after the left one, so a 200-pixel display gives 200 − 304 =
    // −104 rather than 0.
    QTest::newRow("display narrower than the window") << QPoint(50, 400) << QRect(0, 0, 200, 1080) << QPoint(-104, 400);
    // Coordinates far beyond the display are clamped to the same limits as in the rows above, 1616
    // and 852, and do not overflow or wrap.
    QTest::newRow("far-off frame does not wrap") << QPoint(40000, 70000) << e << QPoint(1616, 852);
    // Limits are taken from the display's own origin. x = 100 lies left of 1920 and moves there,
    // and y = 30 moves to 0 + 60.
    QTest::newRow("first display right of another") << QPoint(100, 30) << QRect(1920, 0, 1280, 1024)
                                                     << QPoint(1920, 60);
  }
  void placer() {
    QFETCH(QPoint, demande);
    QFETCH(QRect, ecran);
    QFETCH(QPoint, attendu);
    QCOMPARE(CalendPlace::placer(demande, ecran), attendu);
  }

  void origineDemandee() {
    // The chooser's bottom edge 4 pixels above the button, its left 252 to the left.
    const QPoint o = CalendPlace::origineDemandee(QPoint(100, 200), QPoint(400, 300));
    // x = 100 + 400 − 252 = 248 and y = 200 + 300 − 4 − 228 = 268.
    QCOMPARE(o, QPoint(248, 268));
    QCOMPARE(o.y() + CalendPlace::TailleFenetre.height(), 200 + 300 - 4);
  }

  // --- Dates -----------------------------------------------------------------
  void bornes() {
    // The range is 1904-01-01 00:00:00 to 2039-12-31 23:59:59 in wall-clock terms. dateMax takes
    // an optional zone and otherwise returns local time.
    QCOMPARE(CalendDates::dateMin(), local(1904, 1, 1, 0, 0, 0));
    QCOMPARE(CalendDates::dateMax(), local(2039, 12, 31, 23, 59, 59));
    QCOMPARE(CalendDates::dateMax(Paris), paris(2039, 12, 31, 23, 59, 59));
    QCOMPARE(CalendDates::dateMax().timeSpec(), Qt::LocalTime);
  }

  void dateInitiale_data() {
    QTest::addColumn<QDateTime>("init");
    QTest::addColumn<QDateTime>("attendue");
    QTest::addColumn<Fuseau>("fuseau");
    // The 750 ms are dropped, not rounded, leaving 07:08:09.
    QTest::newRow("fraction dropped") << local(2024, 5, 6, 7, 8, 9).addMSecs(750) << local(2024, 5, 6, 7, 8, 9) << Fuseau{};
    // The wall clock is kept and reinterpreted in local time: 10:00 at UTC+5 becomes 10:00 local,
    // not the same instant.
    QTest::newRow("other zone: same wall clock")
        << QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0), QTimeZone(5 * 3600)) << local(2024, 5, 6, 10, 0, 0) << Fuseau{};
    // 02:30 does not exist in Paris that day, so the first instant after the gap, 03:00, is chosen
    // rather than 03:30.
    QTest::newRow("wall clock in the skipped hour: first valid instant")
        << QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0), Qt::UTC) << paris(2024, 3, 31, 3, 0, 0) << Fuseau(Paris);
  }
  void dateInitiale() {
    QFETCH(QDateTime, init);
    QFETCH(QDateTime, attendue);
    QFETCH(Fuseau, fuseau);
    const QDateTime d = CalendDates::dateInitiale(init, fuseau);
    QVERIFY(d.isValid());
    QCOMPARE(d, attendue);
    // QDateTime equality compares instants. The separate date and time checks also pin the wall
    // clock, which two equal instants in different zones would not share.
    QCOMPARE(d.date(), attendue.date());
    QCOMPARE(d.time(), attendue.time());
    QCOMPARE(d.time().msec(), 0);
  }

  void dateInitialeInvalide() {
    const QDateTime d = CalendDates::dateInitiale(QDateTime());
    // An invalid input gives the current time to the whole second. The 5-second margin allows for
    // a slow runner.
    QVERIFY(d.isValid());
    QCOMPARE(d.time().msec(), 0);
    QVERIFY(qAbs(d.secsTo(QDateTime::currentDateTime())) < 5);
  }

  void premierInstantValide_data() {
    QTest::addColumn<QDate>("jour");
    QTest::addColumn<QTime>("heure");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("attendue");
    // Any wall clock inside the Paris gap, from 02:00:00 to 02:59:59, gives 03:00:00. A time just
    // before the gap is kept.
    QTest::newRow("existing time") << QDate(2024, 3, 31) << QTime(1, 59, 59) << "Europe/Paris"
                                   << paris(2024, 3, 31, 1, 59, 59);
    QTest::newRow("start of the gap") << QDate(2024, 3, 31) << QTime(2, 0, 0) << "Europe/Paris"
                                      << paris(2024, 3, 31, 3, 0, 0);
    QTest::newRow("end of the gap") << QDate(2024, 3, 31) << QTime(2, 59, 59) << "Europe/Paris"
                                    << paris(2024, 3, 31, 3, 0, 0);
    // The whole of 2011-12-30 is absent in Pacific/Apia, so the first valid instant is midnight on
    // the 31st.
    QTest::newRow("a whole day skipped") << QDate(2011, 12, 30) << QTime(12, 0, 0) << "Pacific/Apia"
                                         << QDateTime(QDate(2011, 12, 31), QTime(0, 0, 0), QTimeZone("Pacific/Apia"));
  }
  void premierInstantValide() {
    QFETCH(QDate, jour);
    QFETCH(QTime, heure);
    QFETCH(QString, zone);
    QFETCH(QDateTime, attendue);
    const QTimeZone z(zone.toLatin1());
    QVERIFY(z.isValid());
    const QDateTime d = CalendDates::premierInstantValide(jour, heure, z);
    QVERIFY(d.isValid());
    QCOMPARE(d, attendue);
    QCOMPARE(d.time(), attendue.time());
  }

  void dateRendue() {
    // No value is handed back for an invalid date or for one built on the skipped hour. A valid
    // date has its 999 ms truncated.
    QVERIFY(!CalendDates::dateRendue(QDateTime()).has_value());
    QVERIFY(!CalendDates::dateRendue(QDateTime(QDate(2024, 3, 31), QTime(2, 30), Paris)).has_value());
    const auto d = CalendDates::dateRendue(local(2024, 1, 2, 3, 4, 5).addMSecs(999));
    QVERIFY(d.has_value());
    QCOMPARE(*d, local(2024, 1, 2, 3, 4, 5));
  }

  // --- Typing in the fields ------------------------------------------------------
  void lireNombre_data() {
    // lireNombre reads a leading integer. It skips blanks, accepts a minus sign, stops at the
    // first non-digit and gives 0 when no digit comes first.
    QTest::addColumn<QString>("texte");
    QTest::addColumn<qint64>("valeur");
    QTest::newRow("digits") << "07" << qint64(7);
    QTest::newRow("three digits") << "075" << qint64(75);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("no digits") << "ab" << qint64(0);
    QTest::newRow("digits then text") << "12a3" << qint64(12);
    QTest::newRow("leading blanks") << "  4" << qint64(4);
    QTest::newRow("negative") << "-5" << qint64(-5);
  }
  void lireNombre() {
    QFETCH(QString, texte);
    QFETCH(qint64, valeur);
    QCOMPARE(CalendSaisie::lireNombre(texte), valeur);
  }

  void saisieSuite_data() {
    // Keystrokes in one field, each with the field's text after it, the
    // answer, and the field's text and the date's part after the update.
    QTest::addColumn<int>("index");
    // The field index is 0 for hours, 1 for minutes and 2 for seconds, matching the part picked
    // out of the time further down.
    QTest::addColumn<QStringList>("textes");
    QTest::addColumn<QList<int>>("parts");      // the date's part after each keystroke
    QTest::addColumn<QStringList>("affiches");  // the field's text after each update
    QTest::addColumn<QList<int>>("bips");
    QTest::newRow("\"7\" in the hour field") << 0 << QStringList{"7"} << QList<int>{7} << QStringList{"7"}
                                             << QList<int>{0};
    // "24" is refused with a beep and the hour stays 2. The refusal's code 0 makes the
    // synchronisation rewrite the field as "02".
    QTest::newRow("\"2\" then \"4\"") << 0 << QStringList{"2", "24"} << QList<int>{2, 2} << QStringList{"2", "02"}
                                      << QList<int>{0, 1};
    // "075" reads as 75 minutes, which is refused. The field is rewritten from the kept value 7 as
    // "07".
    QTest::newRow("\"0\", \"7\", \"5\" in the minutes") << 1 << QStringList{"0", "07", "075"} << QList<int>{0, 7, 7}
                                                        << QStringList{"0", "07", "07"} << QList<int>{0, 0, 1};
    // "007" reads as 7 and is accepted. saisieChamp asks for the text "07", so the field never
    // shows three digits.
    QTest::newRow("\"0\", \"0\", \"7\" in the minutes") << 1 << QStringList{"0", "00", "007"}
                                                        << QList<int>{0, 0, 7} << QStringList{"0", "00", "07"}
                                                        << QList<int>{0, 0, 0};
    // An emptied field counts as 0, and its empty text is left as typed.
    QTest::newRow("emptied second field") << 2 << QStringList{""} << QList<int>{0} << QStringList{""} << QList<int>{0};
    QTest::newRow("60 seconds refused") << 2 << QStringList{"60"} << QList<int>{45} << QStringList{"45"}
                                        << QList<int>{1};
  }
  void saisieSuite() {
    QFETCH(int, index);
    QFETCH(QStringList, textes);
    QFETCH(QList<int>, parts);
    QFETCH(QStringList, affiches);
    QFETCH(QList<int>, bips);
    const QDateTime depart = local(2024, 6, 15, 10, 30, 45);
    QDateTime date = depart;
    // Each keystroke starts from the date the previous synchronisation produced, as the window
    // chains them.
    for (int k = 0; k < textes.size(); ++k) {
      const CalendSaisie::Saisie s = CalendSaisie::saisieChamp(index, textes.at(k), date);
      QCOMPARE(int(s.bips), bips.at(k));
      QVERIFY(s.controle.isEmpty());
      // An accepted keystroke names its field by code: 5, 6 and 7 for hours, minutes and seconds.
      // A refusal gives 0, which makes the synchronisation rewrite every field.
      QCOMPARE(s.code, qint16(s.acceptee ? index + 5 : 0));
      std::array<QString, 3> champs{"10", "30", "45"};
      // The other fields hold what the previous synchronisation wrote for 10:30:45. The typed
      // field holds the text saisieChamp asks for, or the keystroke when it asks nothing.
      champs[size_t(index)] = s.texteChamp.value_or(textes.at(k));
      const auto a = synchro(s.code, s.date, depart, 0, champs);
      QVERIFY2(a.controles.isEmpty(), qPrintable(a.controles.join('|')));
      QCOMPARE(a.bips, qint16(0));
      // A field the synchronisation leaves unset keeps its current text, as the source field does
      // after an accepted keystroke.
      const QString affiche = a.champs[size_t(index)].value_or(champs[size_t(index)]);
      QCOMPARE(affiche, affiches.at(k));
      date = a.date;
      const QTime t = date.time();
      QCOMPARE((std::array<int, 3>{t.hour(), t.minute(), t.second()})[size_t(index)], parts.at(k));
      // Only that part moved: same day, the other parts unchanged.
      QCOMPARE(date.date(), depart.date());
      // value() requires that the synchronisation rewrote each other field, and with the same
      // text.
      for (int j = 0; j < 3; ++j)
        if (j != index) QCOMPARE(a.champs[size_t(j)].value(), champs[size_t(j)]);
    }
  }

  void saisieIndexInconnu() {
    // Index 3 names no field, so the keystroke is refused with one beep. The date is unchanged and
    // an internal check message names the index.
    const auto s = CalendSaisie::saisieChamp(3, QStringLiteral("5"), local(2024, 6, 15, 10, 30, 45));
    QVERIFY(!s.acceptee);
    QCOMPARE(s.bips, qint16(1));
    QCOMPARE(s.code, qint16(0));
    QCOMPARE(s.date, local(2024, 6, 15, 10, 30, 45));
    QCOMPARE(s.controle, QStringLiteral("Error ! Please contact the authors.\nTextFieldHrMnSc, which index = 3 ?"));
  }

  // --- Daylight-saving time ------------------------------------------------------
  void saisieHeureEte_data() {
    QTest::addColumn<QDateTime>("depart");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("acceptee");
    QTest::addColumn<QTime>("heure");
    // The offset is 7200 s under summer time and 3600 s under winter time in Paris.
    QTest::addColumn<int>("decalage");  // seconds from UTC after the change
    QTest::newRow("\"3\" at 01:30 on the spring day gives 03:30")
        << paris(2024, 3, 31, 1, 30, 0) << 0 << "3" << true << QTime(3, 30) << 7200;
    QTest::newRow("\"2\" at 01:30 on the spring day: the hour does not exist")
        << paris(2024, 3, 31, 1, 30, 0) << 0 << "2" << false << QTime(1, 30) << 3600;
    QTest::newRow("\"1\" at 03:30 on the spring day gives 01:30")
        << paris(2024, 3, 31, 3, 30, 0) << 0 << "1" << true << QTime(1, 30) << 3600;
    // 00:10 at +2 h plus two hours is the first 02:10. Changing the minutes to 45 keeps that first
    // occurrence at +2 h.
    QTest::newRow("minutes in the hour that comes twice keep their occurrence")
        << paris(2024, 10, 27, 0, 10, 0).addSecs(2 * 3600) << 1 << "45" << true << QTime(2, 45) << 7200;
    // After the autumn change, 03:30 is on winter time, so the offset falls to 3600.
    QTest::newRow("\"3\" at 01:30 on the autumn day gives 03:30")
        << paris(2024, 10, 27, 1, 30, 0) << 0 << "3" << true << QTime(3, 30) << 3600;
  }
  void saisieHeureEte() {
    QFETCH(QDateTime, depart);
    QFETCH(int, index);
    QFETCH(QString, texte);
    QFETCH(bool, acceptee);
    QFETCH(QTime, heure);
    QFETCH(int, decalage);
    const auto s = CalendSaisie::saisieChamp(index, texte, depart);
    QCOMPARE(s.acceptee, acceptee);
    QCOMPARE(s.bips, qint16(acceptee ? 0 : 1));
    QCOMPARE(s.date.date(), depart.date());
    QCOMPARE(s.date.time(), heure);
    QCOMPARE(s.date.offsetFromUtc(), decalage);
    // The update that follows raises no internal check, and a refusal
    // rewrites every field from the unchanged date.
    std::array<QString, 3> champs{"00", "00", "00"};
    champs[size_t(index)] = texte;
    const auto a = synchro(s.code, s.date, depart, 0, champs);
    QVERIFY2(a.controles.isEmpty(), qPrintable(a.controles.join('|')));
    if (!acceptee)
      QCOMPARE(a.champs[0].value(), depart.time().toString(QStringLiteral("HH")));
  }

  void saisieHeureEteEnHeureLocale() {
    // The same through local time, as the program runs.
    ZoneLocale z("Europe/Paris");
    const QDateTime depart(QDate(2024, 3, 31), QTime(1, 30, 0));
    QCOMPARE(depart.offsetFromUtc(), 3600);
    const auto trois = CalendSaisie::saisieChamp(0, QStringLiteral("3"), depart);
    QVERIFY(trois.acceptee);
    QCOMPARE(trois.date.timeSpec(), Qt::LocalTime);
    QCOMPARE(trois.date.time(), QTime(3, 30));
    QCOMPARE(trois.date.date(), QDate(2024, 3, 31));
    QVERIFY(synchro(trois.code, trois.date, depart, 0, {"3", "30", "00"}).controles.isEmpty());
    const auto deux = CalendSaisie::saisieChamp(0, QStringLiteral("2"), depart);
    QVERIFY(!deux.acceptee);
    QCOMPARE(deux.bips, qint16(1));
    QCOMPARE(deux.date, depart);
    // A rebuilt date never stays in the gap, and none is handed back invalid.
    const QDateTime initiale = CalendDates::dateInitiale(QDateTime(QDate(2024, 3, 31), QTime(2, 15), Qt::UTC));
    QCOMPARE(initiale.time(), QTime(3, 0));
    QCOMPARE(initiale.timeSpec(), Qt::LocalTime);
    QVERIFY(CalendDates::dateRendue(initiale).has_value());
  }

  void deplacementsVersLeTrou_data() {
    QTest::addColumn<QDateTime>("resultat");
    QTest::addColumn<QDateTime>("attendu");
    // Moving 2023-03-31 02:30 to 2024 lands in the gap and is moved to 03:00.
    QTest::newRow("year pop-up onto the skipped hour")
        << CalendSaisie::anneeChoisie(paris(2023, 3, 31, 2, 30, 0), QStringLiteral("2024"))
        << paris(2024, 3, 31, 3, 0, 0);
    // Month rows count from 0, so row 2 is March.
    QTest::newRow("month pop-up onto the skipped hour")
        << CalendSaisie::moisChoisi(paris(2024, 5, 31, 2, 30, 0), 2) << paris(2024, 3, 31, 3, 0, 0);
    // A clicked day keeps the time when it exists that day and otherwise moves to the gap's end.
    QTest::newRow("day clicked onto the skipped hour")
        << CalendDates::memeHeureAutreJour(paris(2024, 3, 30, 2, 30, 0), QDate(2024, 3, 31))
        << paris(2024, 3, 31, 3, 0, 0);
    QTest::newRow("day clicked, time kept") << CalendDates::memeHeureAutreJour(paris(2024, 3, 30, 4, 5, 6), QDate(2024, 4, 2))
                                            << paris(2024, 4, 2, 4, 5, 6);
  }
  void deplacementsVersLeTrou() {
    QFETCH(QDateTime, resultat);
    QFETCH(QDateTime, attendu);
    QVERIFY(resultat.isValid());
    QCOMPARE(resultat, attendu);
    QCOMPARE(resultat.time(), attendu.time());
  }

  void jourTenuVersLeTrou() {
    // Time-only mode: a date pulled back to the initial day lands in the
    // skipped hour and moves on to its end.
    const auto a = synchro(0, paris(2024, 4, 1, 2, 30, 0), paris(2024, 3, 31, 12, 0, 0), 2);
    QCOMPARE(a.date, paris(2024, 3, 31, 3, 0, 0));
    QVERIFY(a.dateChangee);
  }

  // --- Arrows, pop-ups and the synchronisation ---------------------------------------------------
  void fleches_data() {
    // focus picks hours, minutes or seconds, haut means up, and grand is the Shift step. The rows
    // show 3 hours or 5 minutes or seconds with Shift, and 1 unit without.
    QTest::addColumn<QDateTime>("depart");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("haut");
    QTest::addColumn<bool>("grand");
    QTest::addColumn<QDateTime>("attendu");
    QTest::addColumn<int>("bips");
    QTest::addColumn<QString>("champs");      // the three fields, joined by ":"
    // The year row is the year minus 1904 (2024 gives 120) and the month row is the month minus 1.
    QTest::addColumn<int>("ligneAnnee");
    QTest::addColumn<int>("ligneMois");
    // 22:30 plus 3 h is 01:30 on 2040-01-01, past the maximum. It is clamped to 23:59:59 with one
    // beep.
    QTest::newRow("2039-12-31 22:30 + Shift in the hours: clamped")
        << local(2039, 12, 31, 22, 30, 0) << 0 << true << true << local(2039, 12, 31, 23, 59, 59) << 1 << "23:59:59"
        << 135 << 11;
    QTest::newRow("1904-01-01 00:00:00 - 1 s: clamped") << local(1904, 1, 1, 0, 0, 0) << 2 << false << false
                                                        << local(1904, 1, 1, 0, 0, 0) << 1 << "00:00:00" << 0 << 0;
    // Landing exactly on the maximum is not a clamp, so there is no beep.
    QTest::newRow("reaching the maximum exactly: no beep") << local(2039, 12, 31, 23, 59, 58) << 2 << true << false
                                                           << local(2039, 12, 31, 23, 59, 59) << 0 << "23:59:59"
                                                           << 135 << 11;
    QTest::newRow("minutes + Shift at 10:58:30") << local(2024, 6, 15, 10, 58, 30) << 1 << true << true
                                                 << local(2024, 6, 15, 11, 3, 30) << 0 << "11:03:30" << 120 << 5;
    QTest::newRow("23:59:58 + 5 s: next day") << local(2024, 6, 15, 23, 59, 58) << 2 << true << true
                                              << local(2024, 6, 16, 0, 0, 3) << 0 << "00:00:03" << 120 << 5;
    QTest::newRow("hour down at 01:30 on the 1st") << local(2024, 3, 1, 1, 30, 0) << 0 << false << false
                                                   << local(2024, 3, 1, 0, 30, 0) << 0 << "00:30:00" << 120 << 2;
    // The hour arrow crosses midnight into the previous day. In mode 0 no day is held, so
    // 2024-03-01 00:30 becomes 2024-02-29 23:30.
    QTest::newRow("again: last day of the month before") << local(2024, 3, 1, 0, 30, 0) << 0 << false << false
                                                         << local(2024, 2, 29, 23, 30, 0) << 0 << "23:30:00" << 120 << 1;
    QTest::newRow("on the 1st of January: the year before") << local(2024, 1, 1, 0, 30, 0) << 0 << false << false
                                                            << local(2023, 12, 31, 23, 30, 0) << 0 << "23:30:00"
                                                            << 119 << 11;
    QTest::newRow("hours + Shift") << local(2024, 6, 15, 10, 0, 0) << 0 << true << true << local(2024, 6, 15, 13, 0, 0)
                                   << 0 << "13:00:00" << 120 << 5;
    QTest::newRow("one minute down") << local(2024, 6, 15, 10, 0, 0) << 1 << false << false
                                     << local(2024, 6, 15, 9, 59, 0) << 0 << "09:59:00" << 120 << 5;
  }
  void fleches() {
    QFETCH(QDateTime, depart);
    QFETCH(int, focus);
    QFETCH(bool, haut);
    QFETCH(bool, grand);
    QFETCH(QDateTime, attendu);
    QFETCH(int, bips);
    QFETCH(QString, champs);
    QFETCH(int, ligneAnnee);
    QFETCH(int, ligneMois);
    const auto f = CalendSaisie::fleche(depart, focus, haut, grand);
    QVERIFY(f.controle.isEmpty());
    // The arrow has no source field, so code 0 is used. The clamp and its beep come from the
    // synchronisation, not from fleche.
    const auto a = synchro(0, f.date, depart);
    QCOMPARE(a.date, attendu);
    QCOMPARE(int(a.bips), bips);
    QCOMPARE(a.code, qint16(0));
    // Dereferencing all three fields relies on code 0 rewriting every field.
    QCOMPARE(QStringList({*a.champs[0], *a.champs[1], *a.champs[2]}).join(':'), champs);
    QCOMPARE(a.ligneAnnee.value(), ligneAnnee);
    QCOMPARE(a.ligneMois, ligneMois);
    QVERIFY(a.controles.isEmpty());
    // In mode 0 under the C locale, the label is the date as "d MMM yyyy", a space, then the three
    // fields.
    QCOMPARE(a.label, QLocale::c().toString(attendu.date(), QStringLiteral("d MMM yyyy")) + ' ' + champs);
  }

  void flecheChampInconnu() {
    // Focus 4 names no field. The date is unchanged and a check message names the focus. pasFleche
    // gives a step of 0 for an unknown focus.
    const auto f = CalendSaisie::fleche(local(2024, 6, 15, 10, 0, 0), 4, true, true);
    QCOMPARE(f.date, local(2024, 6, 15, 10, 0, 0));
    QCOMPARE(f.controle, QStringLiteral("Error ! Please contact the authors.\nUpDwnHrMnSc, which HrMnSsFocus = 4 ?"));
    QCOMPARE(CalendSaisie::pasFleche(-1, false), qint64(0));
  }

  void popups_data() {
    QTest::addColumn<QDateTime>("depart");
    QTest::addColumn<int>("ligneMois");     // -1: the year pop-up is used
    QTest::addColumn<QString>("annee");
    QTest::addColumn<QDateTime>("attendu");
    // The month pop-up keeps the day when it can and otherwise uses the month's last day: 31
    // January becomes 29 February 2024 and 28 February 2023.
    QTest::newRow("February on a 31st") << local(2024, 1, 31, 10, 0, 0) << 1 << QString() << local(2024, 2, 29, 10, 0, 0);
    QTest::newRow("February on a 31st, common year") << local(2023, 1, 31, 10, 0, 0) << 1 << QString()
                                                     << local(2023, 2, 28, 10, 0, 0);
    QTest::newRow("back to January") << local(2024, 5, 15, 8, 9, 10) << 0 << QString() << local(2024, 1, 15, 8, 9, 10);
    QTest::newRow("year from the 29th of February") << local(2024, 2, 29, 10, 0, 0) << -1 << "2023"
                                                    << local(2023, 2, 28, 10, 0, 0);
    QTest::newRow("year 1904") << local(2024, 6, 15, 10, 0, 0) << -1 << "1904" << local(1904, 6, 15, 10, 0, 0);
  }
  void popups() {
    QFETCH(QDateTime, depart);
    QFETCH(int, ligneMois);
    QFETCH(QString, annee);
    QFETCH(QDateTime, attendu);
    const bool parMois = ligneMois >= 0;
    const QDateTime d = parMois ? CalendSaisie::moisChoisi(depart, ligneMois) : CalendSaisie::anneeChoisie(depart, annee);
    QCOMPARE(d, attendu);
    // The month pop-up is rewritten (code 1); the year pop-up keeps its row (code 2).
    const int ligneAnnee = attendu.date().year() - 1904;
    const auto a = synchro(parMois ? 1 : 2, d, depart, 0, {}, ligneAnnee);
    QCOMPARE(a.ligneMois, attendu.date().month() - 1);
    // Only the month pop-up's code 1 hands back a new year row.
    QCOMPARE(a.ligneAnnee.has_value(), parMois);
    QVERIFY(a.controles.isEmpty());
    QCOMPARE(a.bips, qint16(0));
  }

  void synchroSourceGardee() {
    const QDateTime d = local(2024, 6, 15, 10, 7, 45);
    // Typing "7" in the minutes: that field keeps "7", the others are rewritten.
    auto a = synchro(6, d, d, 0, {"x", "7", "y"});
    QVERIFY(!a.champs[1].has_value());
    QCOMPARE(a.champs[0].value(), QStringLiteral("10"));
    QCOMPARE(a.champs[2].value(), QStringLiteral("45"));
    QVERIFY(a.controles.isEmpty());
    // The next update from another source shows "07".
    a = synchro(0, d, d, 0, {"10", "7", "45"});
    QCOMPARE(a.champs[1].value(), QStringLiteral("07"));
    // A kept control that disagrees with the date is reported.
    a = synchro(5, d, d, 0, {"11", "07", "45"});
    QCOMPARE(a.controles, QStringList{QStringLiteral("Error ! Please contact the authors.\nActualisTout, which Hour ?")});
    a = synchro(7, d, d, 0, {"10", "07", "44"});
    QCOMPARE(a.controles,
             QStringList{QStringLiteral("Error ! Please contact the authors.\nActualisTout, which Second ?")});
    a = synchro(2, d, d, 0, {}, 119);
    QCOMPARE(a.controles, QStringList{QStringLiteral("Error ! Please contact the authors.\nActualisTout, which Year ?")});
    // A clamp turns the source code into 0: every control is rewritten.
    a = synchro(6, local(2040, 1, 1, 0, 0, 0), d, 0, {"00", "0", "00"});
    QCOMPARE(a.code, qint16(0));
    QCOMPARE(a.champs[1].value(), QStringLiteral("59"));
    QVERIFY(a.controles.isEmpty());
  }

  void synchroControlesInternes() {
    CalendSync::Controles c;
    c.date = local(2024, 6, 15, 10, 0, 0);
    c.dateRet = c.date;
    // actualEnCours false raises the first message and the unknown code 9 the second, in that
    // order.
    c.actualEnCours = false;
    const auto a = CalendSync::ActualisTout(9, c, QLocale::c());
    QCOMPARE(a.controles,
             (QStringList{QStringLiteral("Error ! Please contact the authors.\nActualisTout, ActualEnCours  should be True !"),
                          QStringLiteral("Error ! Please contact the authors.\nActualisTout, CetActual = 9")}));
    // An unknown code names no control: everything is rewritten.
    QVERIFY(a.ligneAnnee.has_value());
    QVERIFY(a.champs[0] && a.champs[1] && a.champs[2]);
  }

  void jourTenu_data() {
    QTest::addColumn<QDateTime>("dateRet");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<bool>("horloge");
    QTest::addColumn<QDateTime>("attendu");
    // In time-only mode the day stays dateRet's and only the time moves. 23:00 on the 31st plus 3
    // h becomes 02:00 on the 31st, not on 1 April.
    QTest::newRow("23:00 + 3 h stays on the 31st") << local(2024, 3, 31, 23, 0, 0) << local(2024, 4, 1, 2, 0, 0) << false
                                                   << local(2024, 3, 31, 2, 0, 0);
    // Going back past midnight on 1 March gives 23:59:59 on 1 March, not 29 February.
    QTest::newRow("back past midnight on the 1st") << local(2024, 3, 1, 0, 0, 0) << local(2024, 2, 29, 23, 59, 59)
                                                   << false << local(2024, 3, 1, 23, 59, 59);
    QTest::newRow("next day within the month") << local(2024, 6, 15, 23, 0, 0) << local(2024, 6, 16, 1, 0, 0) << false
                                               << local(2024, 6, 15, 1, 0, 0);
    QTest::newRow("day before within the month") << local(2024, 6, 15, 0, 30, 0) << local(2024, 6, 14, 23, 30, 0)
                                                 << false << local(2024, 6, 15, 23, 30, 0);
    QTest::newRow("same day: no change") << local(2024, 6, 15, 0, 30, 0) << local(2024, 6, 15, 8, 0, 0) << false
                                         << local(2024, 6, 15, 8, 0, 0);
    // With the live clock running, the date follows the clock into the next day.
    QTest::newRow("live clock: no hold") << local(2024, 6, 15, 23, 0, 0) << local(2024, 6, 16, 1, 0, 0) << true
                                         << local(2024, 6, 16, 1, 0, 0);
  }
  void jourTenu() {
    QFETCH(QDateTime, dateRet);
    QFETCH(QDateTime, date);
    QFETCH(bool, horloge);
    QFETCH(QDateTime, attendu);
    const auto a = synchro(0, date, dateRet, 2, {}, -1, horloge);
    QCOMPARE(a.date, attendu);
    // In time-only mode the label is the time alone.
    QCOMPARE(a.label, attendu.time().toString(QStringLiteral("HH:mm:ss")));
    // The hold is for time-only mode only.
    QCOMPARE(synchro(0, date, dateRet, 0).date, date);
  }

  void modeAffichage_data() {
    // Mode 1 disables the time fields and mode 2 the date menus. Any other value falls back to
    // mode 0 with a check naming the value.
    QTest::addColumn<int>("demande");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("champs");
    QTest::addColumn<bool>("menus");
    QTest::addColumn<QString>("controle");
    QTest::newRow("date and time") << 0 << 0 << true << true << QString();
    QTest::newRow("date only") << 1 << 1 << false << true << QString();
    QTest::newRow("time only") << 2 << 2 << true << false << QString();
    QTest::newRow("mode 5") << 5 << 0 << true << true
                            << QStringLiteral("Error ! Please contact the authors.\nGetDate, Which DisplayMode ?\nDisplMod = 5");
    QTest::newRow("mode -1") << -1 << 0 << true << true
                             << QStringLiteral("Error ! Please contact the authors.\nGetDate, Which DisplayMode ?\nDisplMod = -1");
  }
  void modeAffichage() {
    QFETCH(int, demande);
    QFETCH(int, mode);
    QFETCH(bool, champs);
    QFETCH(bool, menus);
    QFETCH(QString, controle);
    const auto m = CalendSync::EnabDisplMode(qint16(demande));
    QCOMPARE(int(m.displMod), mode);
    QCOMPARE(m.champsActifs, champs);
    QCOMPARE(m.menusActifs, menus);
    QCOMPARE(m.controle, controle);
  }

  void label_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("C, date and time") << "C" << 0 << "31 Dec 2039 23:59:59";
    QTest::newRow("C, date only") << "C" << 1 << "31 Dec 2039";
    QTest::newRow("C, time only") << "C" << 2 << "23:59:59";
    // Outside the C locale the label follows the locale's own order and clock: French abbreviates
    // the month, and American English puts the month first with a 12-hour time.
    QTest::newRow("French") << "fr_FR" << 0 << "31 déc. 2039 23:59:59";
    QTest::newRow("American English") << "en_US" << 0 << "Dec 31, 2039 11:59:59 PM";
  }
  void label() {
    QFETCH(QString, locale);
    QFETCH(int, mode);
    QFETCH(QString, attendu);
    QCOMPARE(CalendSync::texteLabel(local(2039, 12, 31, 23, 59, 59), qint16(mode), QLocale(locale)), attendu);
  }

  void labelDansLeFuseauDeLaDate() {
    // Shown in the date's own zone, not in UTC.
    QCOMPARE(CalendSync::texteLabel(paris(2024, 3, 31, 3, 30, 0), 2, QLocale::c()), QStringLiteral("03:30:00"));
  }

  // --- Live clock ------------------------------------------------------------------
  void periodeHorloge_data() {
    // periodeSuivante takes the current timer period in ms and how far past the whole second the
    // tick fell in ns. It gives the next period and whether the timer must be restarted.
    QTest::addColumn<int>("periode");
    QTest::addColumn<qint64>("fractionNs");
    QTest::addColumn<int>("attendue");
    QTest::addColumn<bool>("relancer");
    QTest::newRow("on the second") << 1000 << qint64(0) << 1000 << false;
    // Lateness is rounded to whole ms, and up to 10 ms counts as on time, keeping 1000.
    QTest::newRow("10 ms late is on time") << 1000 << qint64(10'000'000) << 1000 << false;
    QTest::newRow("10.4 ms rounds to 10") << 1000 << qint64(10'400'000) << 1000 << false;
    // 10.5 ms rounds to 11, so the wait is 1000 − 11 = 989. The period changes, so the timer is
    // restarted.
    QTest::newRow("10.5 ms rounds to 11") << 1000 << qint64(10'500'000) << 989 << true;
    QTest::newRow("250 ms late") << 1000 << qint64(250'000'000) << 750 << true;
    // At 3 ms late the tick is on time, so a 750 ms period returns to 1000. The change needs a
    // restart.
    QTest::newRow("back on time after a short period") << 750 << qint64(3'000'000) << 1000 << true;
    // 999.4 ms rounds to 999, leaving 1 ms to the next second.
    QTest::newRow("999.4 ms: 1 ms to wait") << 1000 << qint64(999'400'000) << 1 << true;
    // 999.5 ms rounds to 1000, a whole second, so the tick counts as on time and 1000 is kept
    // without a restart.
    QTest::newRow("999.5 ms rounds to the next second") << 1000 << qint64(999'500'000) << 1000 << false;
    // Rounding gives 1000 as above, but the previous period was 1 ms, so the timer is restarted.
    QTest::newRow("999.999999 ms after a short period") << 1 << qint64(999'999'999) << 1000 << true;
  }
  void periodeHorloge() {
    QFETCH(int, periode);
    QFETCH(qint64, fractionNs);
    QFETCH(int, attendue);
    QFETCH(bool, relancer);
    const auto p = CalendHorloge::periodeSuivante(periode, fractionNs);
    QCOMPARE(p.ms, attendue);
    QCOMPARE(p.relancer, relancer);
    // The period never drops below 1 ms.
    QVERIFY(p.ms >= 1);
  }
};

// No widget is built here, so a GUI-less application object suffices.
QTEST_GUILESS_MAIN(TstCalendLogic)
#include "tst_calendlogic.moc"
