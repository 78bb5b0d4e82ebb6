#pragma once
// What the user's actions do to the chooser's date: typing in the hour,
// minute and second fields, the up and down arrows, the month and year
// pop-ups. Each gives the new date; the window then synchronises its
// controls (CalendSync::ActualisTout) with the update source code given.

#include <QDateTime>
#include <QString>
#include <optional>

namespace CalendSaisie {

// A field's text read as a number: leading blanks, an optional sign, the
// digits that follow; no digits read as 0.
qint64 lireNombre(const QString& texte);

// The internal-check message with its usual first line (here and in the
// synchronisation, CalendSync).
QString messageControle(const QString& texte);

// Typing in field `index` (0 hour, 1 minute, 2 second). An accepted value
// sets that wall-clock field of the date: same day, the other fields
// unchanged. A value outside 0-23 / 0-59, or a time the day skips (the hour
// lost when daylight-saving time begins), is refused: one beep, the date
// stays and every field is rewritten (code 0).
struct Saisie {
  bool acceptee = false;
  QDateTime date;                    // the new date (accepted) or the old one
  std::optional<QString> texteChamp; // accepted with a third digit: the field's new text ("07")
  qint16 code = 0;                   // update source code: index + 5 when accepted, else 0
  qint16 bips = 0;
  QString controle;                  // internal-check message to show, or empty
};
Saisie saisieChamp(int index, const QString& texte, const QDateTime& date);

// Seconds of one arrow step for the field that last had the focus (0 hour,
// 1 minute, 2 second), Shift held or not: 1 h / 3 h, 1 min / 5 min, 1 s / 5 s;
// 0 for another field.
qint64 pasFleche(int focus, bool grand);

// An arrow press: the step added to (up) or taken from (down) the whole date,
// carrying into minutes, hours and days. Update source code 0.
struct Fleche {
  QDateTime date;
  QString controle;  // internal-check message for an unknown field, or empty
};
Fleche fleche(const QDateTime& date, int focus, bool haut, bool grand);

// The month pop-up's row (0 January) chosen: the date moved by whole months
// to that month (code 1). The year pop-up's row text chosen: the date moved
// by whole years to that year (code 2).
QDateTime moisChoisi(const QDateTime& date, int ligne);
QDateTime anneeChoisie(const QDateTime& date, const QString& texteLigne);

}  // namespace CalendSaisie
