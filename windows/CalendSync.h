#pragma once
// Keeping the chooser's controls in step with its date (the date-time
// picker's value, which alone counts): the decisions of one synchronisation
// and of the display mode, apart from the widgets. The window gathers what
// the controls hold, calls ActualisTout, then writes back what it says,
// beeps, and shows each internal-check message (Fncts::MsgBoxDev).

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace CalendSync {

// Update source codes: the control whose change caused the update keeps what
// the user put in it and is only compared with the date.
enum Code : qint16 {
  CodeTous = 0,     // rewrite every control
  CodePicker = 1,   // the picker or the month pop-up
  CodeAnnee = 2,    // the year pop-up
  CodeHeure = 5,    // the hour, minute and second fields
  CodeMinute = 6,
  CodeSeconde = 7,
};

// What the synchronisation reads from the window.
struct Controles {
  QDateTime date;               // the picker's date
  QDateTime dateRet;            // the initial date (its day only is read)
  qint16 displMod = 0;          // 0 date and time, 1 date only, 2 time only
  bool horlogeEnMarche = false; // the live clock runs
  bool actualEnCours = true;    // the caller marked the synchronisation as running
  int ligneAnnee = -1;          // the year pop-up's selected row
  std::array<QString, 3> champs;  // the hour, minute and second fields' texts
};

// What the window must do. Every control not listed as kept is rewritten.
struct Actualisation {
  QDateTime date;         // the picker's new date
  bool dateChangee = false;
  qint16 bips = 0;        // one when the date was pulled back into the range
  qint16 code = 0;        // the source code in force (0 after a clamp)
  std::optional<int> ligneAnnee;          // none: the year pop-up keeps its row
  int ligneMois = 0;
  std::array<std::optional<QString>, 3> champs;  // none: that field keeps its text
  QString label;          // the date label's text
  QStringList controles;  // internal-check messages, in order
};

// One synchronisation with update source code `code`:
// 1. in time-only mode, with the clock off, a date that crossed midnight
//    comes back to the initial date's day (days of month compared; a
//    difference above 15 days is a month's end crossed);
// 2. a date before 1904-01-01 00:00:00 or after 2039-12-31 23:59:59 (in its
//    own zone) is clamped with one beep, and every control is then rewritten
//    (an invalid date counts as before the range);
// 3. the pop-ups, fields and label follow the date, except the source control.
Actualisation ActualisTout(qint16 code, const Controles& c, const QLocale& locale = QLocale());

// The display mode applied at opening: an unknown mode is reported and
// becomes 0 (date and time).
struct ModeAffichage {
  qint16 displMod = 0;       // the mode in force (also the picker's mode)
  bool champsActifs = true;  // hour, minute, second fields and the arrows
  bool menusActifs = true;   // the year and month pop-ups
  QString controle;          // internal-check message, or empty
};
ModeAffichage EnabDisplMode(qint16 displMod);

// The date label: the date, the time (with seconds) or both, as the mode
// says, in the locale's medium styles and in the date's own zone.
QString texteLabel(const QDateTime& d, qint16 displMod, const QLocale& locale = QLocale());
// The medium styles: the long date without its weekday and with abbreviated
// month names; the short time with seconds.
QString formatDateMoyen(const QLocale& locale);
QString formatHeureMoyen(const QLocale& locale);

}  // namespace CalendSync
