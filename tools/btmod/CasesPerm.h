#pragma once
// The nine tri-state permission boxes of the batch-permissions window, as a
// value. Class 0 is the owner, 1 the group, 2 the others; bit 0 is read,
// 1 write, 2 execute. Checked sets the bit, unchecked clears it, partially
// checked (indeterminate) leaves it as it is.

#include <Qt>
#include <array>
#include <sys/types.h>

namespace Btmod {

struct CasesPerm {
  std::array<std::array<Qt::CheckState, 3>, 3> etats{};  // [class][bit]; all unchecked

  Qt::CheckState etat(int classe, int bit) const { return etats[classe][bit]; }
  void fixer(int classe, int bit, Qt::CheckState e) { etats[classe][bit] = e; }

  // Every box indeterminate: nothing changes (the reset of the window).
  static CasesPerm indeterminees();
  // The item's nine bits: a box checked where its bit is set, unchecked
  // where it is clear. The set-user-ID, set-group-ID and sticky bits are not shown.
  static CasesPerm depuisMode(mode_t mode);

  bool operator==(const CasesPerm&) const = default;
};

}  // namespace Btmod
