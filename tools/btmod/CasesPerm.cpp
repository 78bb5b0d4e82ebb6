/*
 * Builds the window's two starting box states: all indeterminate, or read from a mode's nine
 * permission bits.
 */
#include "tools/btmod/CasesPerm.h"

namespace Btmod {

CasesPerm CasesPerm::indeterminees() {
  CasesPerm c;
  for (auto& classe : c.etats) classe.fill(Qt::PartiallyChecked);
  return c;
}

CasesPerm CasesPerm::depuisMode(mode_t mode) {
  CasesPerm c;
  for (int classe = 0; classe < 3; ++classe)
    for (int bit = 0; bit < 3; ++bit) {
      // For example, class 1 and bit 2 give 0400 >> 5, which is 0010, the group's execute bit.
      const mode_t masque = mode_t(0400) >> (3 * classe + bit);
      c.etats[classe][bit] = (mode & masque) ? Qt::Checked : Qt::Unchecked;
    }
  return c;
}

}  // namespace Btmod
