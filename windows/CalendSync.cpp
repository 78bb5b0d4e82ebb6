/*
 * Decides in one pass what the chooser's controls must show for a date. ActualisTout corrects the
 * day in time-only mode, clamps the date to the range, then fills the pop-up rows, the field texts
 * and the label. The control named by the update source code is left untouched and only compared
 * with the date. EnabDisplMode settles which controls are enabled, and the format helpers build
 * the label from the locale's formats.
 */
#include "windows/CalendSync.h"

#include "windows/CalendDates.h"
#include "windows/CalendSaisie.h"

#include <QRegularExpression>

namespace CalendSync {

using CalendSaisie::messageControle;

Actualisation ActualisTout(qint16 code, const Controles& c, const QLocale& locale) {
  Actualisation a;
  a.code = code;
  // These checks are only reported; the synchronisation goes on regardless.
  if (!c.actualEnCours) a.controles << messageControle(QStringLiteral("ActualisTout, ActualEnCours  should be True !"));
  if (code < 0 || code > 7) a.controles << messageControle(QStringLiteral("ActualisTout, CetActual = %1").arg(code));

  QDateTime d = c.date;
  if (c.displMod == 2 && !c.horlogeEnMarche && d.isValid() && c.dateRet.isValid()) {
    const int p = d.date().day();
    const int r = c.dateRet.date().day();
    // Example: initial day 31, date day 1 after crossing midnight forward: 1 < 31 - 15, so the
    // date moves back one day; day 30 after going back from the 31st equals r - 1, so it moves
    // forward.
    if (p == r + 1 || p < r - 15)
      d = CalendDates::deplacerJours(d, -1);
    else if (p == r - 1 || p > r + 15)
      d = CalendDates::deplacerJours(d, 1);
  }

  const CalendDates::Fuseau fuseau = CalendDates::fuseauDe(d);
  const QDateTime min = CalendDates::dateMin(fuseau);
  const QDateTime max = CalendDates::dateMax(fuseau);
  // After a clamp the code becomes CodeTous, so even the source control is rewritten.
  if (!d.isValid() || d < min) {
    a.bips = 1;
    d = min;
    a.code = CodeTous;
  } else if (d > max) {
    a.bips = 1;
    d = max;
    a.code = CodeTous;
  }
  a.date = d;
  // The time spec is compared as well, because QDateTime equality compares instants: the same
  // instant in another spec still counts as changed.
  a.dateChangee = !(d == c.date) || d.timeSpec() != c.date.timeSpec();

  const QDate jour = d.date();
  // Row 0 is 1904, so 2024 gives row 120.
  const int ligneAnnee = jour.year() - CalendDates::AnneeMin;
  if (a.code == CodeAnnee) {
    if (c.ligneAnnee != ligneAnnee) a.controles << messageControle(QStringLiteral("ActualisTout, which Year ?"));
  } else {
    a.ligneAnnee = ligneAnnee;
  }
  a.ligneMois = jour.month() - 1;

  const QTime t = d.time();
  const std::array<int, 3> parts{t.hour(), t.minute(), t.second()};
  static const std::array<const char*, 3> noms{"Hour", "Minute", "Second"};
  for (int i = 0; i < 3; ++i) {
    // Only the field matching the code (5 hour, 6 minute, 7 second) is compared instead of
    // rewritten; the others get two digits, e.g. 7 becomes "07".
    if (a.code == CodeHeure + i) {
      if (CalendSaisie::lireNombre(c.champs[size_t(i)]) != parts[size_t(i)])
        a.controles << messageControle(QStringLiteral("ActualisTout, which %1 ?").arg(QLatin1String(noms[size_t(i)])));
    } else {
      a.champs[size_t(i)] = QStringLiteral("%1").arg(parts[size_t(i)], 2, 10, QLatin1Char('0'));
    }
  }
  a.label = texteLabel(d, c.displMod, locale);
  return a;
}

ModeAffichage EnabDisplMode(qint16 displMod) {
  ModeAffichage m;
  switch (displMod) {
    case 0: break;
    case 1: m.champsActifs = false; break;
    case 2: m.menusActifs = false; break;
    default:
      m.controle = messageControle(QStringLiteral("GetDate, Which DisplayMode ?\nDisplMod = %1").arg(displMod));
      // An unknown mode falls back to 0, with every control enabled.
      displMod = 0;
      break;
  }
  m.displMod = displMod;
  return m;
}

QString formatDateMoyen(const QLocale& locale) {
  QString f = locale.dateFormat(QLocale::LongFormat);
  // Removes the weekday token dddd with a following comma or period and spaces, then commas and
  // spaces left at either end, e.g. "dddd, MMMM d, yyyy" becomes "MMM d, yyyy".
  static const QRegularExpression jourSemaine(QStringLiteral("d{4}[,.]?\\s*"));
  f.remove(jourSemaine);
  static const QRegularExpression bords(QStringLiteral("^[\\s,]+|[\\s,]+$"));
  f.remove(bords);
  f.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
  return f;
}

QString formatHeureMoyen(const QLocale& locale) {
  QString f = locale.timeFormat(QLocale::ShortFormat);
  // Seconds are inserted after the first "mm" when the short format lacks them, e.g. "HH:mm"
  // becomes "HH:mm:ss"; a format without "mm" stays as it is.
  if (!f.contains(QLatin1Char('s'))) {
    const qsizetype m = f.indexOf(QLatin1String("mm"));
    if (m >= 0) f.insert(m + 2, QLatin1String(":ss"));
  }
  return f;
}

QString texteLabel(const QDateTime& d, qint16 displMod, const QLocale& locale) {
  const QString date = locale.toString(d.date(), formatDateMoyen(locale));
  const QString heure = locale.toString(d.time(), formatHeureMoyen(locale));
  switch (displMod) {
    case 1: return date;
    case 2: return heure;
    // Mode 0 and any other value show both parts.
    default: return date + QLatin1Char(' ') + heure;
  }
}

}  // namespace CalendSync
