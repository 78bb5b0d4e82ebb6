#include "tools/aldoss/AliasLigne.h"

#include <QList>

namespace AliasLigne {

bool nomTransportable(QStringView nom) {
  for (qsizetype i = 0; i < nom.size(); ++i) {
    const char16_t c = nom.at(i).unicode();
    if (c == u':' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\0') return false;
    // A byte that is not UTF-8 is kept in a name as a lone low surrogate.
    if (QChar::isHighSurrogate(c) && i + 1 < nom.size() && QChar::isLowSurrogate(nom.at(i + 1).unicode())) {
      ++i;
      continue;
    }
    if (QChar::isSurrogate(c)) return false;
  }
  return true;
}

std::optional<QString> versFichier(QStringView relatif) {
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
  if (tab < 0) return {depuisFichier(l), {}};
  const qsizetype tab2 = l.indexOf(u'\t', tab + 1);
  const QStringView second = tab2 < 0 ? l.mid(tab + 1) : l.mid(tab + 1, tab2 - tab - 1);
  return {depuisFichier(l.left(tab)), depuisFichier(second)};
}

std::optional<QString> relatifDedans(QStringView racine, QStringView chemin, bool estDossier) {
  if (chemin == racine) return QStringLiteral("/");
  // Below "/" everything is inside and the relative path is the path itself.
  const qsizetype base = racine == u"/" ? 0 : racine.size();
  if (!chemin.startsWith(racine) || chemin.size() <= base + 1 || chemin.at(base) != u'/') return std::nullopt;
  QString r = chemin.mid(base).toString();
  if (estDossier && !r.endsWith(u'/')) r += u'/';
  return r;
}

QString absolu(QStringView racine, QStringView relatif) {
  QStringView r = relatif;
  if (r.endsWith(u'/')) r.chop(1);
  if (r.isEmpty()) return racine.toString();
  return racine == u"/" ? r.toString() : racine.toString().append(r);
}

}  // namespace AliasLigne
