#pragma once
// One command of the permission command list, in its two forms: the shell
// line shown and copied to the clipboard, and what the run step does, either
// a program run with an argument list (never through a shell) or a step that
// the program does itself where Linux has no command of its own.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/PermSteps.h"

namespace Btmod {

struct CommandePerm {
  QString ligne;  // the shell line, the item's path quoted

  // A program: its name and its arguments, options first, then "--", then the operands.
  QString programme;
  QStringList arguments;

  // Or a step of the program's own, on the item or, recursive, on the item
  // and everything inside it.
  std::optional<platform::PermStep> etape;
  QString chemin;
  bool recursif = false;

  bool operator==(const CommandePerm&) const = default;
};

}  // namespace Btmod
