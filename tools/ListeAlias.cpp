/*
 * Splits each line into link and target, checks both through the resolver, and stores the pair
 * under the link unless that link is already listed.
 */
#include "tools/ListeAlias.h"

#include "tools/AliasLigne.h"

QString ListeAlias::ajouterLigne(QStringView ligne, const Resolveur& resoudre) {
  AliasLigne::Champs c = AliasLigne::decouper(ligne);
  if (c.lien.isEmpty() && c.cible.isEmpty()) return {};
  if (!resoudre(c.lien) || !resoudre(c.cible)) return QStringLiteral(" \u2022 #R2\t") + c.lien + u'\t' + c.cible;
  QString cle = std::move(c.lien);
  // A lone "/" stays; "a/b/" becomes "a/b".
  if (cle.size() > 1 && cle.endsWith(u'/')) cle.chop(1);
  if (!table_.contains(cle)) table_.insert(cle, std::move(c.cible));
  return {};
}

const QString* ListeAlias::cible(const QString& relLien) const {
  const auto it = table_.constFind(relLien);
  return it == table_.constEnd() ? nullptr : &it.value();
}
