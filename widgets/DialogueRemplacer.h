#pragma once
// The question a save dialog asks before replacing an item, asked by the
// program for the items the dialog does not see as existing (a link that
// leads nowhere): the same words and buttons, Qt's own (French with the
// program's translations of Qt).

#include <QString>

#include "util/Reponse.h"

namespace DialogueRemplacer {

// Asks before replacing the item at `chemin`: Action when the user agrees,
// Annuler for "No" (or Escape), Personne when nobody answered.
Fncts::Reponse demander(const QString& chemin);

}  // namespace DialogueRemplacer
