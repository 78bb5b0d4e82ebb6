/*
 * Keeps one command per menu entry name in a hash. Registering replaces the entry's command, and
 * an empty command removes it. Availability checks the owner and the condition, and execution runs
 * a copy.
 */
#include "app/CommandesMenu.h"

void CommandesMenu::enregistrer(const QString& entree, Commande commande, const QObject* proprietaire) {
  if (!commande) {
    retirer(entree);
    return;
  }
  // possede remembers that an owner was given, so an owner destroyed later (its QPointer now null)
  // disables the entry instead of leaving it ownerless.
  commandes_.insert(entree, {std::move(commande), proprietaire, proprietaire != nullptr, {}});
}

void CommandesMenu::enregistrer(const QString& entree, Commande commande, std::function<bool()> condition) {
  if (!commande) {
    retirer(entree);
    return;
  }
  commandes_.insert(entree, {std::move(commande), nullptr, false, std::move(condition)});
}

void CommandesMenu::retirer(const QString& entree) { commandes_.remove(entree); }

bool CommandesMenu::disponible(const QString& entree) const {
  const auto it = commandes_.constFind(entree);
  return it != commandes_.cend() && (!it->possede || it->proprietaire) && (!it->condition || it->condition());
}

bool CommandesMenu::executer(const QString& entree) const {
  if (!disponible(entree)) return false;
  // A copy: the command may register another in its place while it runs.
  const Commande c = commandes_.value(entree).commande;
  c();
  return true;
}
