/*
 * Validates and normalises the typed text of the signed number fields, and checks the option texts
 * and the extension table. ValiderChampNombre first rewrites the text into a sign-and-digits form.
 * It then parses that form with lireNombreSigne against the field's representation range from
 * regle, and clamps the result to the field's limits, reporting beeps and the text to show. The
 * arrow helpers, the date offset text and the Verif checks are independent pure functions with no
 * shared state.
 */
#include "engine/OptionsNombre.h"

#include <cmath>
#include <limits>

QString TexteNombreSigne(qint64 v) {
  if (v > 0) return QLatin1Char('+') + QString::number(v);
  return QString::number(v);
}

namespace {
// Text outside repMin..repMax is refused outright; an accepted value outside min..max is clamped
// instead.
struct Regle {
  qint64 repMin, repMax;  // range of representation
  qint64 min, max;        // clamp
  bool zeroInterdit;
};

Regle regle(ChampNombre c) {
  constexpr qint64 i32min = std::numeric_limits<qint32>::min();
  constexpr qint64 i32max = std::numeric_limits<qint32>::max();
  switch (c) {
    // For the multiplier, "+150" is refused, "+100" becomes 99 with a beep, and 0 becomes 1.
    case ChampNombre::Multiplicateur: return {-128, 127, -99, 99, true};
    case ChampNombre::Decalage: return {i32min, i32max, -999999, 999999, false};
    case ChampNombre::Secondes: default: return {i32min, i32max, i32min, i32max, false};
  }
}

// Parses a signed number text ("0", "+N", "-N", N without leading zeros).
bool lireNombreSigne(const QString& c, qint64 repMin, qint64 repMax, qint64* out) {
  // A bare "0" is the only unsigned form accepted, and "+0" or "-0" fail the leading-zero test
  // below, so callers pass zero as "0".
  if (c == QLatin1String("0")) {
    *out = 0;
    return true;
  }
  if (c.size() < 2) return false;
  const QChar sign = c.at(0);
  if (sign != QLatin1Char('+') && sign != QLatin1Char('-')) return false;
  if (c.at(1) == QLatin1Char('0')) return false;
  qint64 mag = 0;
  for (qsizetype i = 1; i < c.size(); ++i) {
    const QChar ch = c.at(i);
    if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    // Stopping once the magnitude passes 2^40 keeps mag * 10 + 9 from overflowing; such a text
    // already exceeds every field's range.
    if (mag > (qint64(1) << 40)) return false;  // far beyond any field's range
    mag = mag * 10 + (ch.unicode() - '0');
  }
  const qint64 v = sign == QLatin1Char('-') ? -mag : mag;
  if (v < repMin || v > repMax) return false;
  *out = v;
  return true;
}
}  // namespace

ValidationNombre ValiderChampNombre(ChampNombre champ, const QString& T, qint64 P) {
  const Regle r = regle(champ);
  ValidationNombre res;
  QString sign;
  QString D;
  bool rewrite = false;
  if (T.isEmpty()) {
    if (champ == ChampNombre::Multiplicateur) {
      sign = QStringLiteral("+");
      D = QStringLiteral("1");
    } else {
      D = QStringLiteral("0");
    }
    rewrite = true;
  } else if (T.startsWith(QLatin1String("+-")) || T.startsWith(QLatin1String("-+"))) {
    // "+-" or "-+" flips the sign of the current value: with P = 5, "+-3" gives "-3", and with P =
    // -2 it gives "+3".
    sign = P > 0 ? QStringLiteral("-") : QStringLiteral("+");
    D = T.mid(2);
    rewrite = true;
  } else if (T.startsWith(QLatin1Char('+')) || T.startsWith(QLatin1Char('-'))) {
    sign = T.left(1);
    D = T.mid(1);
    // An explicitly signed text is kept as typed unless it is a signed zero or loses leading zeros
    // below.
    rewrite = D == QLatin1String("0");
  } else {
    sign = QStringLiteral("+");
    D = T;
    rewrite = true;
  }
  // Leading zeros are stripped but a lone "0" survives: "+007" becomes "+7" and "000" becomes "0".
  while (D != QLatin1String("0") && D.startsWith(QLatin1Char('0'))) {
    D.remove(0, 1);
    rewrite = true;
  }
  const QString C = D == QLatin1String("0") ? D : sign + D;
  qint64 v = 0;
  // A refused text leaves the value at P, beeps once and puts P's text back in the field.
  if (!lireNombreSigne(C, r.repMin, r.repMax, &v)) {
    res.accepte = false;
    res.bips = 1;
    res.valeur = P;
    res.texteChamp = TexteNombreSigne(P);
    return res;
  }
  res.accepte = true;
  if (r.zeroInterdit && v == 0) {
    v = 1;
    res.bips = 1;
    rewrite = true;
  } else if (v > r.max) {
    v = r.max;
    res.bips = 1;
    rewrite = true;
  } else if (v < r.min) {
    v = r.min;
    res.bips = 1;
    rewrite = true;
  }
  res.valeur = v;
  // texteChamp stays null when the typed text is already the value's form, so the field is left
  // untouched.
  if (rewrite && T != TexteNombreSigne(v)) res.texteChamp = TexteNombreSigne(v);
  return res;
}

QString FlecheDecalage(const QString& texteChamp, bool haut, bool alt) {
  const qint64 pas = alt ? 10 : 1;
  const qint64 v = ValeurEntiere(texteChamp);
  return QString::number(haut ? v + pas : v - pas);
}

QString FlecheMultiplicateur(const QString& texteChamp, bool haut, bool alt) {
  const qint64 v = ValeurEntiere(texteChamp);
  qint64 r;
  // The multiplier steps over 0: up from -1 gives 1, alt-up from -10 gives -1, and down from 1
  // gives -1; no clamp is applied here.
  if (haut) r = alt ? (v == -10 ? -1 : v + 10) : (v == -1 ? 1 : v + 1);
  else r = alt ? (v == 10 ? 1 : v - 10) : (v == 1 ? -1 : v - 1);
  return QString::number(r);
}

QString TexteDecalageDate(qint64 n, const QString& joursTexte) {
  // Negating through unsigned arithmetic keeps the most negative qint64 from overflowing.
  const quint64 S = n < 0 ? quint64(0) - quint64(n) : quint64(n);
  const quint64 days = S / 86400;
  quint64 R = S - days * 86400;
  const quint64 hours = R / 3600;
  R -= hours * 3600;
  const quint64 minutes = R / 60;
  const quint64 seconds = R - minutes * 60;
  QString d = QString::number(days);
  // Days from 1000 up get a space before the last three digits; with " days ", -90061 gives "-1
  // days 1:01:01".
  if (days >= 1000) d.insert(d.size() - 3, QLatin1Char(' '));
  return (n < 0 ? QStringLiteral("-") : QStringLiteral("+")) + d + joursTexte +
         QString::number(hours) + QLatin1Char(':') +
         QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + QLatin1Char(':') +
         QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

bool VerifNivSsDoss(const QString& texte) {
  QString t = texte;
  t.remove(QLatin1Char(' '));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  // Fractions are cut toward zero, so "9999.9" and "-0.5" both pass.
  const double tr = std::trunc(v);
  return tr >= 0 && tr <= 9999;
}

namespace {
bool sansInterdits(const QString& s) {
  for (QChar c : s) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
        c == QLatin1Char('\n') || c.unicode() == 0)
      return false;
  }
  return true;
}
}  // namespace

bool VerifTexteOption(const QString& t, const QString& kind, bool* inconnu) {
  if (inconnu) *inconnu = false;
  // Rejects "/" always and ":" when asked, then the shared forbidden characters.
  auto base = [](const QString& s, bool deuxPointsInterdits) {
    for (QChar c : s)
      if (c == QLatin1Char('/') || (deuxPointsInterdits && c == QLatin1Char(':'))) return false;
    return sansInterdits(s);
  };
  if (kind == QLatin1String("Ext")) return VerifTexteExt(t);
  if (kind == QLatin1String("TypeCreat")) return VerifTexteTypeCreat(t) && base(t, false);
  if (kind == QLatin1String("RechTxt")) {
    // A leading ":" of the search text is set aside before the length and character checks.
    const QString r = t.startsWith(QLatin1Char(':')) ? t.mid(1) : t;
    return r.size() <= 50 && base(r, true);
  }
  if (kind == QLatin1String("RemplTxt")) return t.size() <= 50 && base(t, true);
  if (kind == QLatin1String("PreSuffix")) return !t.isEmpty() && t.size() <= 50 && base(t, false);
  if (inconnu) *inconnu = true;
  return false;
}

bool VerifTexteExt(const QString& ext) {
  if (!ext.startsWith(QLatin1Char('.'))) return false;
  const QString rest = ext.mid(1);
  // An extension is "." followed by 1 to 50 characters, with no further dot, colon, space or
  // slash.
  if (rest.isEmpty() || rest.size() > 50) return false;
  for (QChar c : rest) {
    if (c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char(' ') ||
        c == QLatin1Char('/'))
      return false;
  }
  return sansInterdits(ext);
}

bool VerifTexteTypeCreat(const QString& code) {
  // An empty code is accepted; any other must have exactly four characters.
  if (code.isEmpty()) return true;
  return code.size() == 4 && sansInterdits(code);
}

bool VerifListeExt(TableExt& t) {
  if (t.ext.size() != t.type.size() || t.ext.size() != t.creat.size()) return false;
  for (qsizetype i = 0; i < t.ext.size(); ++i) {
    // Lower-casing happens in place before each row's check, so rows before the first bad one
    // remain changed.
    t.ext[i] = t.ext.at(i).toLower();
    if (!VerifTexteExt(t.ext.at(i))) return false;
    if (!VerifTexteTypeCreat(t.type.at(i))) return false;
    if (!VerifTexteTypeCreat(t.creat.at(i))) return false;
  }
  return true;
}
