#pragma once
// One seam for the tests of the steps that other programs may come between:
// each such step of platform/ calls atStep just before it is taken, and a
// test that installs a hook acts there (exchanges an item in, saves a file
// over a name, takes a private name first, kills the process). Absent in
// normal runs: one test of an empty function.

#include <QByteArray>
#include <functional>

namespace platform::detail {

enum class Step {
  // Moves where renameat2's flags are refused (FsWays.h). name: the old
  // name, other: the new one (or the private one).
  MoveLinked,     // a file linked under its new name, before its old name leaves
  MoveDeparted,   // the old name renamed to a private one (other), before it is checked there
  MoveChecked,    // checked there, before that private name is unlinked
  MoveClaimed,    // the new name claimed by an empty item of ours, before the rename over it
  PrivateFree,    // a private name (other) found free where the flags are refused, before the plain rename to it
  // A new item in the place of an old one without an exchange (takePlaceAt).
  PlaceLinked,    // the old item linked beside its name (other), before the new one is renamed over it
  // The case-only rename through a temporary name (Rename.h): under it (other).
  CaseBetween,
  // A removal (Delete.h, removeChosenAt). other: the private name tried.
  RemovalProve,      // a folder, before it is moved aside to prove it may go
  RemovalProveBack,  // moved aside for the proof and checked, before it goes back
  RemovalMoveAside,  // before the item is moved aside (emptied, for a folder)
  RemovalCheck,      // moved aside, before it is checked
  RemovalRemove,     // checked, before the last call (unlink, rmdir)
};

struct StepAt {
  Step step;
  int folderFd;
  QByteArray name;
  QByteArray other;
};

using StepHook = std::function<void(const StepAt& at)>;
void setStepHook(StepHook hook);

// Calls the hook, if any.
void atStep(Step step, int folderFd, const QByteArray& name, const QByteArray& other = {});

}  // namespace platform::detail
