#pragma once
// The file-manager reveal of the shared routines.

#include <QString>

namespace Fncts {
// Shows the item selected in the file manager (or opens the root folder).
void RevealEltFinder(const QString& item);
}  // namespace Fncts
