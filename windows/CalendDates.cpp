/*
 * Builds and moves the chooser's dates so that their wall-clock fields stay exact in one zone.
 * Every date is built through construire, and tient checks that the zone kept the fields asked
 * for. exacte refuses skipped fields, and premierInstantValide searches forward past a gap. The
 * calendar moves let the platform add days, months or years, then ajuster keeps that result only
 * when it shows the wanted fields.
 */
#include "windows/CalendDates.h"

namespace CalendDates {

namespace {

// An empty zone means local time, so the date follows the system's zone.
QDateTime construire(QDate date, QTime heure, const Fuseau& fuseau) {
  return fuseau ? QDateTime(date, heure, *fuseau) : QDateTime(date, heure, Qt::LocalTime);
}

// A zone that skips these fields yields an invalid date or other fields, and this test catches
// either.
bool tient(const QDateTime& d, QDate date, QTime heure) {
  return d.isValid() && d.date() == date && d.time() == heure;
}

// A move computed by the platform, kept when it shows the wall-clock fields
// wanted (so an hour that occurs twice keeps its occurrence), else rebuilt.
QDateTime ajuster(const QDateTime& calcule, QDate date, QTime heure, const Fuseau& fuseau) {
  if (tient(calcule, date, heure)) return calcule;
  return premierInstantValide(date, heure, fuseau);
}

}  // namespace

QDateTime dateMin(const Fuseau& fuseau) { return construire(QDate(AnneeMin, 1, 1), QTime(0, 0, 0), fuseau); }

QDateTime dateMax(const Fuseau& fuseau) { return construire(QDate(AnneeMax, 12, 31), QTime(23, 59, 59), fuseau); }

Fuseau fuseauDe(const QDateTime& d) {
  switch (d.timeSpec()) {
    case Qt::LocalTime: return std::nullopt;
    case Qt::UTC: return QTimeZone::utc();
    case Qt::OffsetFromUTC: return QTimeZone(d.offsetFromUtc());
    case Qt::TimeZone: return d.timeZone();
  }
  return std::nullopt;
}

std::optional<QDateTime> exacte(QDate date, QTime heure, const Fuseau& fuseau) {
  const QDateTime d = construire(date, heure, fuseau);
  if (!tient(d, date, heure)) return std::nullopt;
  return d;
}

QDateTime premierInstantValide(QDate date, QTime heure, const Fuseau& fuseau) {
  if (!date.isValid() || !heure.isValid()) return {};
  if (auto d = exacte(date, heure, fuseau)) return *d;
  // Inside a gap: the wall clock resumes at its end. Validity is monotonic
  // across one gap, so search the smallest whole-second offset that exists.
  const QDateTime mur(date, heure, Qt::UTC);
  auto existe = [&](qint64 s) {
    const QDateTime m = mur.addSecs(s);
    return exacte(m.date(), m.time(), fuseau).has_value();
  };
  // Invariant: offset bas never exists and haut always does, and each pass halves the span until
  // they are one second apart, so haut is the smallest existing offset. Example: 02:30 in a gap
  // ending at 03:00 ends with haut = 1800, which gives 03:00.
  qint64 bas = 0;
  qint64 haut = 2 * 86400;  // no zone skips more than a day
  // No existing time within two days after the fields, so the result is invalid.
  if (!existe(haut)) return {};
  while (haut - bas > 1) {
    const qint64 milieu = (bas + haut) / 2;
    (existe(milieu) ? haut : bas) = milieu;
  }
  const QDateTime m = mur.addSecs(haut);
  return construire(m.date(), m.time(), fuseau);
}

QDateTime secondeEntiere(const QDateTime& d) {
  if (!d.isValid()) return d;
  // The milliseconds are taken off as a span, e.g. 10:15:07.640 becomes 10:15:07.000.
  return d.addMSecs(-qint64(d.time().msec()));
}

QDateTime dateInitiale(const QDateTime& init, const Fuseau& fuseau) {
  if (!init.isValid()) {
    const QDateTime now = QDateTime::currentDateTime();
    // The current time is converted into the requested zone, so the chooser shows that zone's wall
    // clock.
    return secondeEntiere(fuseau ? now.toTimeZone(*fuseau) : now);
  }
  const QTime t = init.time();
  // Rebuilding the time from hour, minute and second drops the milliseconds, and a skipped time
  // moves to the end of the gap.
  return premierInstantValide(init.date(), QTime(t.hour(), t.minute(), t.second()), fuseau);
}

QDateTime deplacerJours(const QDateTime& d, qint64 jours) {
  // The wanted fields come from the date alone, so an offset change between the two days does not
  // shift the wall-clock time.
  return ajuster(d.addDays(jours), d.date().addDays(jours), d.time(), fuseauDe(d));
}

QDateTime deplacerMois(const QDateTime& d, int mois) {
  return ajuster(d.addMonths(mois), d.date().addMonths(mois), d.time(), fuseauDe(d));
}

QDateTime deplacerAnnees(const QDateTime& d, int annees) {
  return ajuster(d.addYears(annees), d.date().addYears(annees), d.time(), fuseauDe(d));
}

// daysTo is negative for an earlier day, so this also moves back.
QDateTime memeHeureAutreJour(const QDateTime& d, QDate jour) { return deplacerJours(d, d.date().daysTo(jour)); }

std::optional<QDateTime> dateRendue(const QDateTime& d) {
  if (!d.isValid()) return std::nullopt;
  return secondeEntiere(d);
}

}  // namespace CalendDates
