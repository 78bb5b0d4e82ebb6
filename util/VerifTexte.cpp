/*
 * Turns a kind's name into a Kind, then checks a text against that kind's forbidden characters and
 * length range. Every kind refuses NUL, backslash, slash, tab, LF and CR.
 */
#include "util/VerifTexte.h"

VerifTexte::Kind VerifTexte::kindFromName(const QString& kind) {
  if (kind == u"Nom") return Kind::Nom;
  if (kind == u"Ext") return Kind::Ext;
  if (kind == u"TypeCreat") return Kind::TypeCreat;
  if (kind == u"RechTxt") return Kind::RechTxt;
  if (kind == u"RemplTxt") return Kind::RemplTxt;
  if (kind == u"PreSuffix") return Kind::PreSuffix;
  return Kind::Unknown;
}

bool VerifTexte::valide(const QString& text, Kind kind) {
  if (text.contains(QChar(0))) return false;
  static const QString base = QStringLiteral("\\/\t\n\r");
  QString t = text;
  QString forbidden;
  switch (kind) {
    case Kind::Nom: forbidden = QStringLiteral(":") + base; break;
    case Kind::Ext:
      // The leading dot is required and then removed, so ".txt" is tested as "txt". The 1 to 50
      // range does not count the dot, and no further dot, colon or space may follow.
      if (!t.startsWith(u'.')) return false;
      t.remove(0, 1);
      forbidden = QStringLiteral(".: ") + base;
      break;
    case Kind::TypeCreat: forbidden = base; break;
    case Kind::RechTxt:
      // A single leading colon is allowed and dropped before the checks. Any later colon refuses
      // the text.
      if (t.startsWith(u':')) t.remove(0, 1);
      forbidden = QStringLiteral(":") + base;
      break;
    case Kind::RemplTxt: forbidden = QStringLiteral(":") + base; break;
    case Kind::PreSuffix: forbidden = base; break;
    case Kind::Unknown: return false;
  }
  for (QChar c : forbidden)
    if (t.contains(c)) return false;
  const qsizetype n = t.size();
  switch (kind) {
    case Kind::Nom:
    case Kind::Ext:
    case Kind::PreSuffix: return n >= 1 && n <= 50;
    // Creator types are either empty or exactly four characters. Search and replace texts may be
    // empty.
    case Kind::TypeCreat: return n == 0 || n == 4;
    case Kind::RechTxt:
    case Kind::RemplTxt: return n <= 50;
    case Kind::Unknown: break;
  }
  return false;
}
