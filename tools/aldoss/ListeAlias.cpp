/*
 * Builds a restore list from the file's lines, resolving both fields and keeping the first line of
 * each link in a hash.
 */
#include "tools/aldoss/ListeAlias.h"

#include "tools/aldoss/AliasLigne.h"

QString ListeAlias::ajouterLigne(QStringView ligne, const Resolveur& resoudre) {
  AliasLigne::Champs c = AliasLigne::decouper(ligne);
  if (c.lien.isEmpty() && c.cible.isEmpty()) return {};
  const bool lienTrouve = c.lisibles && resoudre(c.lien).known();
  // The target is resolved again only when its field changes or the last resolution failed, so a
  // run of lines with one target costs one call.
  if (lienTrouve && (!dernierId_.known() || c.cible != derniereCible_)) {
    derniereCible_ = c.cible;
    dernierId_ = resoudre(c.cible);
  }
  if (!lienTrouve || !dernierId_.known()) return QStringLiteral(" \u2022 #R2\t") + c.lien + u'\t' + c.cible;
  QString cle = std::move(c.lien);
  // The key drops a trailing "/" except for "/" itself.
  if (cle.size() > 1 && cle.endsWith(u'/')) cle.chop(1);
  if (!table_.contains(cle)) table_.insert(cle, Entree{std::move(c.cible), dernierId_});
  return {};
}

const ListeAlias::Entree* ListeAlias::entree(const QString& relLien) const {
  const auto it = table_.constFind(relLien);
  return it == table_.constEnd() ? nullptr : &it.value();
}
