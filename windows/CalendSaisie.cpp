/*
 * Turns each user action on the chooser into a new date, together with what the window must do:
 * beeps, an update source code, a field's text and any internal-check message. Typed fields
 * rebuild the wall-clock time within the same day. Arrows add seconds to the whole date. Pop-up
 * choices move the date by whole months or years through CalendDates.
 */
#include "windows/CalendSaisie.h"

#include "windows/CalendDates.h"
#include "util/TextHelpers.h"

#include <algorithm>
#include <array>

namespace CalendSaisie {

qint64 lireNombre(const QString& texte) { return Fncts::ValeurEntiere(texte); }

QString messageControle(const QString& texte) {
  return QStringLiteral("Error ! Please contact the authors.\n") + texte;
}

Saisie saisieChamp(int index, const QString& texte, const QDateTime& date) {
  Saisie s;
  s.date = date;
  // Every refusal keeps the old date, beeps once and asks for all controls to be rewritten.
  auto refus = [&] {
    s.bips = 1;
    s.code = 0;
    return s;
  };
  if (index < 0 || index > 2) {
    s.controle = messageControle(QStringLiteral("TextFieldHrMnSc, which index = %1 ?").arg(index));
    return refus();
  }
  const qint64 v = lireNombre(texte);
  // Range check on the parsed number; an empty or non-numeric text reads as 0 and is accepted.
  if (v < 0 || v > (index == 0 ? 23 : 59)) return refus();

  const QTime t = date.time();
  std::array<int, 3> parts{t.hour(), t.minute(), t.second()};
  parts[size_t(index)] = int(v);
  const QTime voulue(parts[0], parts[1], parts[2]);
  const CalendDates::Fuseau fuseau = CalendDates::fuseauDe(date);
  // The field moved as a span of time keeps the occurrence of an hour that
  // comes twice; across a change of offset the wall-clock fields are rebuilt.
  QDateTime nouvelle = date.addSecs(t.secsTo(voulue));
  // Fallback when the span-based move crossed an offset change: the exact fields are rebuilt, and
  // they are refused when the zone skips them.
  if (!nouvelle.isValid() || nouvelle.date() != date.date() || nouvelle.time() != voulue) {
    const auto exacte = CalendDates::exacte(date.date(), voulue, fuseau);
    if (!exacte) return refus();
    nouvelle = *exacte;
  }
  s.acceptee = true;
  s.date = nouvelle;
  s.code = qint16(index + 5);
  // A third digit typed, e.g. "007", is rewritten as the two-digit "07".
  if (texte.size() > 2) s.texteChamp = QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
  return s;
}

qint64 pasFleche(int focus, bool grand) {
  switch (focus) {
    case 0: return grand ? 3 * 3600 : 3600;
    case 1: return grand ? 5 * 60 : 60;
    case 2: return grand ? 5 : 1;
    default: return 0;
  }
}

Fleche fleche(const QDateTime& date, int focus, bool haut, bool grand) {
  Fleche f;
  if (focus < 0 || focus > 2)
    f.controle = messageControle(QStringLiteral("UpDwnHrMnSc, which HrMnSsFocus = %1 ?").arg(focus));
  const qint64 pas = pasFleche(focus, grand);
  // An unknown field gives a step of 0, so the date stays as it was.
  f.date = date.addSecs(haut ? pas : -pas);
  return f;
}

QDateTime moisChoisi(const QDateTime& date, int ligne) {
  // Example: row 0 on a March date moves the date by -2 months, to January.
  return CalendDates::deplacerMois(date, ligne + 1 - date.date().month());
}

QDateTime anneeChoisie(const QDateTime& date, const QString& texteLigne) {
  // The year is bounded to 1-9999 before the move; the 1904-2039 range is enforced later, by the
  // synchronisation's clamp.
  const qint64 annee = std::clamp<qint64>(lireNombre(texteLigne), 1, 9999);
  return CalendDates::deplacerAnnees(date, int(annee) - date.date().year());
}

}  // namespace CalendSaisie
