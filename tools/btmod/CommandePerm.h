#pragma once
// One command of the permission command list, in its two forms: the shell
// line shown and copied to the clipboard, and what the run step does, either
// a program run with an argument list (never through a shell) or a step that
// the program does itself where Linux has no command of its own. Both act on
// the item of the list (ListePerm), held by the run (see platform/HeldItem.h).

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/PermSteps.h"

namespace Btmod {

struct CommandePerm {
  QString ligne;  // the shell line(s), the item's path quoted

  // A program: its name and its arguments, options first, then "--", then
  // the account or the mode; the run adds the held item as the last operand.
  QString programme;
  QStringList arguments;
  // The item named from inside ("/proc/self/fd/N/."): so named, a folder is
  // changed itself by a command that never follows a link (chown -R).
  bool parLeDedans = false;
  // chown: the set-user-ID and set-group-ID bits it clears are set back.
  bool garderBitsSpeciaux = false;

  // Or a step of the program's own, on the item or, recursive, on the item
  // and everything inside it.
  std::optional<platform::PermStep> etape;
  bool recursif = false;

  bool operator==(const CommandePerm&) const = default;
};

}  // namespace Btmod
