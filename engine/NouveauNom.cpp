/*
 * Computes a row's new name from its base and extension, applying the options in a fixed order:
 * extension add or removal, find and replace, numbered prefix and suffix, cleaning, name case,
 * extension case, and "NoName" for an empty result. The helpers walk names code point by code
 * point and pass lone surrogates, bytes of non-UTF-8 names, through unchanged. CarAutorises turns
 * the allowed characters into a 128-bit ASCII bitmap plus a sorted list of other folded code
 * points, so each test in EpureNom is a bit read or a binary search.
 */
#include "engine/NouveauNom.h"

#include <QChar>
#include <algorithm>
#include <limits>

namespace {
char32_t fold(char32_t c) { return QChar::toCaseFolded(c); }


// Four NUL characters count as no code at all, so they match no table row.
bool estNul4(const QString& code) {
  return code.size() == 4 && code == QString(4, QChar(0));
}

void ajouter(QString& out, char32_t c) {
  if (QChar::requiresSurrogates(c)) {
    out.append(QChar(QChar::highSurrogate(c)));
    out.append(QChar(QChar::lowSurrogate(c)));
  } else {
    out.append(QChar(char16_t(c)));
  }
}

// Walks a name code point by code point. A lone surrogate stands for a byte of
// a name that is not UTF-8: it is handed over as it is (code point 0 flags it)
// and must come out unchanged.
template <class F>
void parcourir(const QString& s, F&& f) {
  const QChar* d = s.constData();
  const qsizetype n = s.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = d[i].unicode();
    // A valid pair gives one code point; a lone surrogate is reported as code point 0 with its raw
    // unit.
    if (QChar::isHighSurrogate(c) && i + 1 < n && d[i + 1].isLowSurrogate()) {
      f(QChar::surrogateToUcs4(c, d[i + 1].unicode()), d + i, 2);
      ++i;
    } else if (QChar::isSurrogate(c)) {
      f(char32_t(0), d + i, 1);
    } else {
      f(char32_t(c), d + i, 1);
    }
  }
}

QString casseSimpleLente(const QString& s, bool haut);

// Lower or upper case without a locale, code point by code point (the simple
// mappings); bytes of a non-UTF-8 name are kept.
QString casseSimple(const QString& s, bool haut) {
  // Common case: no surrogate at all, every code unit maps to one code unit.
  bool simple = true;
  for (QChar c : s)
    if (c.isSurrogate()) {
      simple = false;
      break;
    }
  // Fast path: written in place; a mapping that would need a surrogate pair switches to the slow
  // path from scratch.
  if (simple) {
    QString out(s.size(), Qt::Uninitialized);
    QChar* o = out.data();
    const QChar* d = s.constData();
    for (qsizetype i = 0; i < s.size(); ++i) {
      const char16_t c = d[i].unicode();
      char32_t m;
      // ASCII letters are mapped by hand, so no locale or special rule can change them.
      if (c < 128) m = haut ? (c >= 'a' && c <= 'z' ? c - 32 : c) : (c >= 'A' && c <= 'Z' ? c + 32 : c);
      else m = haut ? QChar::toUpper(char32_t(c)) : QChar::toLower(char32_t(c));
      if (QChar::requiresSurrogates(m)) return casseSimpleLente(s, haut);
      o[i] = QChar(char16_t(m));
    }
    return out;
  }
  return casseSimpleLente(s, haut);
}

QString casseSimpleLente(const QString& s, bool haut) {
  QString out;
  out.reserve(s.size());
  parcourir(s, [&](char32_t c, const QChar* brut, int len) {
    // A lone surrogate is copied as it is, keeping the original byte.
    if (c == 0 && len == 1 && brut->isSurrogate()) {
      out.append(*brut);
    } else if (c < 128) {
      ajouter(out, haut ? (c >= 'a' && c <= 'z' ? c - 32 : c) : (c >= 'A' && c <= 'Z' ? c + 32 : c));
    } else {
      ajouter(out, haut ? QChar::toUpper(c) : QChar::toLower(c));
    }
  });
  return out;
}

QString casse(const QString& s, int choix) {
  switch (choix) {
    case CasseMinuscule: return casseSimple(s, false);
    case CasseMajuscule: return casseSimple(s, true);
    case CasseCapitale: return TitrCase(s);
    // Any other choice leaves the text unchanged.
    default: return s;
  }
}
}  // namespace

CarAutorises::CarAutorises(const QString& allowed) : texte_(allowed) {
  for (uint c : allowed.toUcs4()) {
    const char32_t f = fold(c);
    // f / 64 selects one of two words and f % 64 the bit: "A" folds to 97, word 1 bit 33.
    if (f < 128) ascii_[f / 64] |= quint64(1) << (f % 64);
    else autres_.push_back(f);
  }
  std::sort(autres_.begin(), autres_.end());
}

bool CarAutorises::Contient(char32_t c) const {
  if (c < 128) {
    // ASCII fast path: only A to Z need folding, so the bitmap is read without a call.
    const char32_t a = (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return (ascii_[a / 64] >> (a % 64)) & 1;
  }
  const char32_t f = fold(c);
  if (f < 128) return (ascii_[f / 64] >> (f % 64)) & 1;
  return std::binary_search(autres_.begin(), autres_.end(), f);
}

// An exact type and creator match returns at once; otherwise the last row with the same type and
// creator "****" wins, and only failing that the first row with the same creator and type "****".
// Returns -1 when nothing matches.
int CherchExt(const TableExt& t, const QString& T, const QString& C) {
  const QString any = QStringLiteral("****");
  int g = -1;
  // Only rows present in all three lists are searched.
  const int n = qMin(t.ext.size(), qMin(t.type.size(), t.creat.size()));
  for (int i = 0; i < n; ++i) {
    const QString& rt = t.type.at(i);
    const QString& rc = t.creat.at(i);
    if (rt == T) {
      if (rc == C) return i;
      if (rc == any) g = i;
    } else if (g == -1 && rc == C && rt == any) {
      g = i;
    }
  }
  return g;
}

QString EpurCherchRempl(const QString& name, const QStringList& find, const QStringList& repl) {
  QString s = name;
  const int n = qMin(find.size(), repl.size());
  for (int i = 0; i < n; ++i) {
    // An empty entry would insert its replacement between every character.
    const QString& f = find.at(i);
    // An entry whose first character is absent from the name cannot match, so it is skipped
    // without a search.
    if (f.isEmpty() || !s.contains(f.at(0))) continue;
    // A one-character pair uses the character replace, which needs no substring search.
    if (f.size() == 1 && repl.at(i).size() == 1) s.replace(f.at(0), repl.at(i).at(0));
    else s.replace(f, repl.at(i), Qt::CaseSensitive);
  }
  return s;
}

QString EpureNom(const QString& name, const CarAutorises& allowed) {
  // Removing a refused character removes all its case variants, and a kept
  // character stays: the result is the characters whose folded form is allowed.
  QString out;
  out.reserve(name.size());
  const QChar* d = name.constData();
  const qsizetype n = name.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = d[i];
    if (ch.isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
      if (allowed.Contient(QChar::surrogateToUcs4(ch, d[i + 1]))) {
        out.append(ch);
        out.append(d[i + 1]);
      }
      ++i;
      continue;
    }
    // A space is tested as "_", so it survives only as "_" and only when "_" is allowed.
    const char32_t c = ch == QLatin1Char(' ') ? U'_' : char32_t(ch.unicode());
    if (allowed.Contient(c)) out.append(QChar(char16_t(c)));
  }
  return out;
}

QString EpureNom(const QString& name, const QString& allowed) {
  return EpureNom(name, CarAutorises(allowed));
}

QString TitrCase(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool debutMot = true;
  bool apresParenthese = false;
  parcourir(text, [&](char32_t c, const QChar* brut, int len) {
    if (c == 0 && len == 1 && brut->isSurrogate()) {
      out.append(*brut);  // a byte of a non-UTF-8 name
      debutMot = apresParenthese = false;
      return;
    }
    if (QChar::isSpace(c)) {
      ajouter(out, c);
      debutMot = true;
      apresParenthese = false;
      return;
    }
    char32_t m;
    // The character just after "(" is upper-cased, so "x (abc) y" becomes "X (Abc) Y".
    if (apresParenthese) m = QChar::toUpper(c);
    else m = debutMot ? QChar::toTitleCase(c) : QChar::toLower(c);
    ajouter(out, m);
    debutMot = false;
    apresParenthese = c == U'(';
  });
  return out;
}

NomCalcule TraiterNom(const QString& base, const QString& ext, bool keepExt,
                      const QString& typeCode, const QString& creatorCode, qint64 itemNumber,
                      const OptionsNom& o) {
  QString name = base;
  QString e = ext;

  // keepExt is set for folders and aliases; their extension is never added or removed.
  if (!keepExt) {
    switch (o.ajoutExt) {
      case ExtAjouter:
        // The old extension joins the base and the new one follows: "notes.txt" with ".md" gives
        // base "notes.txt" and extension ".md".
        name = base + ext;
        e = o.memTextAjExt;
        break;
      case ExtAjoutAuto: {
        name = base + ext;
        const QString T = estNul4(typeCode) ? QString() : typeCode;
        const QString C = estNul4(creatorCode) ? QString() : creatorCode;
        const int i = o.tableExt ? CherchExt(*o.tableExt, T, C) : -1;
        e = i >= 0 ? o.tableExt->ext.at(i) : MarqueManquant;
        break;
      }
      case ExtSupprimer:
        e.clear();
        break;
      default:
        break;
    }
  }

  if (o.remplTxt) {
    const QString& S = o.rechTxt;
    const QString& R = o.remplTxtPar;
    const Qt::CaseSensitivity cs = o.casseSbl ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // S ":" replaces the whole name; ":x" replaces every x; otherwise only the first match: ":a"
    // with "o" turns "banana" into "bonono", while "a" gives "bonana".
    if (S == QLatin1String(":")) {
      name = R;
    } else if (S.startsWith(QLatin1Char(':'))) {
      name.replace(S.mid(1), R, cs);
    } else if (!S.isEmpty()) {
      const qsizetype at = name.indexOf(S, 0, cs);
      if (at >= 0) name.replace(at, S.size(), R);
    }
  }

  if (o.prefix && o.masquePrefix)
    name.prepend(o.masquePrefix->TextePour(itemNumber, o.mtPSfix, o.ajPSfix));
  if (o.suffix && o.masqueSuffix)
    name.append(o.masqueSuffix->TextePour(itemNumber, o.mtPSfix, o.ajPSfix));

  if (o.epureNom) {
    name = EpurCherchRempl(name, o.carFindWeb, o.carReplWeb);
    name = EpureNom(name, o.carAutorisesWeb);
  }

  name = casse(name, o.casseNom);

  // MarqueManquant is left untouched, so ApercuLigne can still recognise it.
  if (e != MarqueManquant && !e.isEmpty()) {
    // The extension's first character, its dot, is kept as is and the rest title-cased: ".JPG"
    // becomes ".Jpg".
    if (o.casseExt == CasseCapitale) e = e.left(1) + TitrCase(e.mid(1));
    else e = casse(e, o.casseExt);
  }

  if (name.isEmpty()) name = QStringLiteral("NoName");
  return {name, e};
}
