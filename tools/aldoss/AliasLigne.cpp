/*
 * Converts between relative paths and the fields of an alias list line, and between native and
 * relative paths below one root. versFichier checks each name, then turns "/" into ":", and
 * depuisFichier turns it back. decouper splits a read line into its two fields. relatifDedans and
 * absolu map paths across the root.
 */
#include "tools/aldoss/AliasLigne.h"

#include <QList>

namespace AliasLigne {

namespace {
// No NUL, none of `interdits`, and no lone surrogate (a byte that is not
// UTF-8 is kept in a name as one, see platform/NameCodec.h).
bool sansCaractere(QStringView texte, QStringView interdits) {
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t c = texte.at(i).unicode();
    if (c == u'\0' || interdits.contains(QChar(c))) return false;
    // A high surrogate followed by a low one is one character and both are stepped over, so only
    // an unpaired surrogate reaches the refusal below.
    if (QChar::isHighSurrogate(c) && i + 1 < texte.size() && QChar::isLowSurrogate(texte.at(i + 1).unicode())) {
      ++i;
      continue;
    }
    if (QChar::isSurrogate(c)) return false;
  }
  return true;
}
}  // namespace

bool nomTransportable(QStringView nom) { return sansCaractere(nom, u":\t\r\n"); }

bool champLisible(QStringView champ) { return sansCaractere(champ, u"/"); }

std::optional<QString> versFichier(QStringView relatif) {
  // Splitting "/2023/Best" gives an empty first name, which passes. A ":" inside a name is
  // refused, since it would read back as a separator.
  for (const QStringView nom : relatif.split(u'/'))
    if (!nomTransportable(nom)) return std::nullopt;
  QString champ = relatif.toString();
  champ.replace(u'/', u':');
  return champ;
}

QString depuisFichier(QStringView champ) {
  QString r = champ.toString();
  r.replace(u':', u'/');
  return r;
}

std::optional<QString> ligne(QStringView relLien, QStringView relCible) {
  const auto lien = versFichier(relLien);
  const auto cible = versFichier(relCible);
  if (!lien || !cible) return std::nullopt;
  return *lien + u'\t' + *cible;
}

Champs decouper(QStringView l) {
  const qsizetype tab = l.indexOf(u'\t');
  const QStringView premier = tab < 0 ? l : l.left(tab);
  const qsizetype tab2 = tab < 0 ? -1 : l.indexOf(u'\t', tab + 1);
  const QStringView second = tab < 0 ? QStringView() : tab2 < 0 ? l.mid(tab + 1) : l.mid(tab + 1, tab2 - tab - 1);
  return {depuisFichier(premier), depuisFichier(second), champLisible(premier) && champLisible(second)};
}

std::optional<QString> relatifDedans(QStringView racine, QStringView chemin, bool estDossier) {
  if (chemin == racine) return QStringLiteral("/");
  // Below "/" everything is inside and the relative path is the path itself.
  const qsizetype base = racine == u"/" ? 0 : racine.size();
  // Root "/x/Photos" with "/x/Photos 2023" fails because the character at 9 is a space. A path
  // that is only the root plus "/" fails the size test.
  if (!chemin.startsWith(racine) || chemin.size() <= base + 1 || chemin.at(base) != u'/') return std::nullopt;
  QString r = chemin.mid(base).toString();
  if (estDossier && !r.endsWith(u'/')) r += u'/';
  return r;
}

QString absolu(QStringView racine, QStringView relatif) {
  QStringView r = relatif;
  if (r.endsWith(u'/')) r.chop(1);
  if (r.isEmpty()) return racine.toString();
  // Root "/x" with "/Albums/" gives "/x/Albums"; a relative "/" empties after the chop and gives
  // the root.
  return racine == u"/" ? r.toString() : racine.toString().append(r);
}

}  // namespace AliasLigne
