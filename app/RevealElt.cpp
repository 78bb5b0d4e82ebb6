/*
 * Hands a non-empty item to the platform reveal; empty items are ignored.
 */
#include "app/RevealElt.h"

#include "platform/Reveal.h"

namespace Fncts {
void RevealEltFinder(const QString& item) {
  if (!item.isEmpty()) platform::revealInFileManager(item);
}
}  // namespace Fncts
