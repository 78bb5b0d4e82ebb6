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
  // name, other: the private one (the new one for MoveClaimed).
  MoveDeparted,   // a file's old name renamed to a private one, before it is checked there
  MoveChecked,    // checked there, before it is linked under its new name
  MoveLinked,     // linked under its new name, before the private name goes (or waits)
  MoveLanding,    // where names own their numbers: moved (linked, or renamed over a claim), before the
                  // new name (name, in folderFd) is read; other: the private name, empty after a claim
  ClaimMade,      // a folder's new name (name, in folderFd) claimed by an empty folder of ours, before it is
                  // looked at and recorded
  MoveClaimed,    // the new name claimed by an empty item of ours, before the rename over it
  PrivateFree,    // a private name (other) found free where the flags are refused, before the plain rename to it
  ClaimAside,     // a claim of ours given up (name) moved aside (other), before it is checked there
  ClaimBack,      // that item (name: the private name) not removed, before it goes back under its name (other)
  // A new item in the place of an old one (takePlaceAt): ours, under other.
  PlaceExchange,   // before the two names are swapped (RENAME_EXCHANGE)
  PlaceExchanged,  // swapped, before what came under ours is checked (and goes, or goes back)
  // Without an exchange: the old item linked beside its name (other), before
  // the new one is renamed over it.
  PlaceLinked,
  // The new one renamed over the name, before the beside name (other) goes.
  PlaceRenamed,
  // The case-only rename through a temporary name (Rename.h): under it (other).
  CaseBetween,
  // A removal (Delete.h, removeChosenAt). other: the private name tried.
  RemovalProve,      // a folder, before it is moved aside to prove it may go
  RemovalProveBack,  // moved aside for the proof and checked, before it goes back
  RemovalHold,       // a folder its file system will not move (EXDEV), before it is held where it stands
  RemovalProbed,     // there, an empty folder of ours made beside it (other), before it is removed
  RemovalMoveAside,  // before the item is moved aside (emptied, for a folder)
  RemovalCheck,      // moved aside (held in place: emptied), before it is checked
  RemovalRemove,     // checked, before the last call (unlink, rmdir)
  // A recursive delete (Delete.h) that has looked at a folder, before it
  // opens it again for its walk: name, in folderFd.
  DeleteWalk,
  // A chosen folder (HeldFolder), before it is looked up by its path: name,
  // from AT_FDCWD.
  FolderHold,
  // The program's own file (OwnFile.h): an item on the way looked at, before
  // its link is read or it is replaced.
  OwnFileLooked,
  // A regular file to read (RegularFile.h): looked at, before it is opened.
  RegularFileOpen,
  // A copy (CopyDestination) made whole, before its last step gives it its
  // name: under other, a temporary name (empty for a file written unnamed).
  CopyFinal,
  // An entry of a folder being copied (TreeCopier) listed and looked at,
  // before it is opened. other: its path below the top of the copy.
  CopyListed,
  // A folder's listing for the clean-ups (FolderEntries.h): an entry read
  // (name), before the next one is.
  FolderListing,
  // A link re-created (RecreationLien.h): the new one made under a temporary
  // name (other), before it takes the old one's place.
  LinkRecreated,
};

struct StepAt {
  Step step;
  int folderFd;
  QByteArray name;
  QByteArray other;
};

using StepHook = std::function<void(const StepAt& at)>;
void setStepHook(StepHook hook);
// A hook for that step only.
void setStepHook(Step only, StepHook hook);

// Calls the hook, if any.
void atStep(Step step, int folderFd, const QByteArray& name, const QByteArray& other = {});

}  // namespace platform::detail
