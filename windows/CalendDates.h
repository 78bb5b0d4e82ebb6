#pragma once
// Dates of the date and time chooser: whole seconds, within 1904-01-01
// 00:00:00 ... 2039-12-31 23:59:59, in one time zone. Every date carries its
// zone: local time in the program, an explicit zone where a test passes one.
// A date built from wall-clock fields that the zone skips (the hour lost when
// daylight-saving time begins) does not exist; where such a date must still be
// made, it moves forward to the first instant that exists.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <optional>

namespace CalendDates {

// The zone dates are built in; none stands for local time.
using Fuseau = std::optional<QTimeZone>;

inline constexpr int AnneeMin = 1904;
inline constexpr int AnneeMax = 2039;

// The chooser's range, in the given zone.
QDateTime dateMin(const Fuseau& fuseau = {});  // 1904-01-01 00:00:00
QDateTime dateMax(const Fuseau& fuseau = {});  // 2039-12-31 23:59:59

// The zone a date is expressed in (none for local time).
Fuseau fuseauDe(const QDateTime& d);

// The date with exactly these wall-clock fields in the zone, or nothing when
// the zone skips them.
std::optional<QDateTime> exacte(QDate date, QTime heure, const Fuseau& fuseau);

// These wall-clock fields, or, when the zone skips them, the first instant
// after the gap. Invalid only for an invalid date or time.
QDateTime premierInstantValide(QDate date, QTime heure, const Fuseau& fuseau);

// The same instant without its fraction of a second.
QDateTime secondeEntiere(const QDateTime& d);

// The chooser's initial date: the caller's wall-clock fields to the second,
// whatever the caller's own zone, rebuilt in `fuseau`. An invalid date gives
// the current date and time.
QDateTime dateInitiale(const QDateTime& init, const Fuseau& fuseau = {});

// Calendar moves that keep the wall-clock time (the platform's day, month and
// year arithmetic on the date; a day the target month lacks gives its last
// day). Landing in a skipped hour moves forward to the first valid instant.
QDateTime deplacerJours(const QDateTime& d, qint64 jours);
QDateTime deplacerMois(const QDateTime& d, int mois);
QDateTime deplacerAnnees(const QDateTime& d, int annees);
// The same time on another day (a day clicked in the calendar).
QDateTime memeHeureAutreJour(const QDateTime& d, QDate jour);

// The date handed to the chooser's caller: a whole-second copy of a valid
// date, nothing for an invalid one.
std::optional<QDateTime> dateRendue(const QDateTime& d);

}  // namespace CalendDates
