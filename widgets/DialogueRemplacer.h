#pragma once
// The question a save dialog asks before replacing an item, asked by the
// program for the items the dialog does not see as existing (a link that
// leads nowhere): the same words and buttons, Qt's own (French with the
// program's translations of Qt).

#include <QString>

namespace DialogueRemplacer {

// True when the user agrees to replace the item at `chemin`.
bool confirmer(const QString& chemin);

}  // namespace DialogueRemplacer
