#pragma once
// What a killed run of the program left in a folder, and what the next run
// there does with it (FsWays.h lists what a kill leaves at each step). Only
// the names of runs that are over are looked at (TemporaryNames.h: the
// process gone, or its number now another program's or a later run's), in
// the exact shape this version makes for their kind: a run still going keeps its items there
// by design, its old names waiting aside included, and a user's name that
// holds a piece of ours is the user's. Met where a folder is cleared: a
// command clears each folder it changes before its first change there
// (FolderSweep: a pass's folders, a removal's, a copy's or a link's
// destination, a rewritten list's folder), on every file system,
// since a removal or a probe leaves them on any; never a rename on its way.
//
// The next run removes what it can prove is its own and holds nothing the
// user lacks. Looks are no proof: an empty folder of mode 0700, an empty file
// of mode 000, an owner, a size, a mode or a time can all be a user's, a
// number proves nothing where names own their numbers, and an unrelated
// file with the same bytes is not the same item. Proven:
//  - a probe (".bm-essai-…"): an empty file, or an empty folder (rmdir
//    removes no other), under a private name;
//  - a second name (".bm-retrait-…", "<name>.bm-ancien-…",
//    "<name>.bm-rename-…", any item but a folder) of an item that a name of
//    the user's in the folder holds too: where numbers follow the items, the
//    same number read under both names at once; where names own their
//    numbers, only for a file beside the user's name that names it: a file
//    alike (mode, size, owner, modification time) under that very name, with
//    the same bytes, read past every cache (O_DIRECT: a mount with
//    kernel_cache serves old bytes). A link is never proven there: such a
//    file system answers its target from a cache of its own that no look
//    reaches. The other name must be listed by the folder and read with a
//    look no cache answers: a name another program removed behind a mount a
//    moment ago may still show in the kernel's cache;
//  - a claim under a name the user gave: by its record (ClaimRecord.h), where
//    numbers follow the items: the device, number, mode and change time
//    recorded, and still empty. The record goes once its claim is gone, or
//    filled (the user's now); an empty record (killed before its first
//    write) goes as a probe does.
// Whatever else stays: the user's item a removal or a move put aside, the
// only copy of an old file, a claim that cannot be proven (after a remount
// too), a record that cannot be read or does not read as one. Its path is
// given back for the command to tell (util/LaisseSous.h), at every run.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <unordered_set>

#include "platform/ItemIdentity.h"

namespace platform {

class HeldFolder;

// What became of one entry of a folder.
enum class Leftover {
  NotOurs,  // not a name of a dead run that a kill leaves
  Removed,  // a dead run's, proven, and gone (a claim's record: its claim gone)
  Left,     // a dead run's that could not be proven (or not removed): to be told
};

// The entry `name` of the folder held as `folderFd` (a walk meets it). When
// it is left, `*left` (when given) is the name of the folder to tell: the
// entry's own, the name a claim record names, or the private name where that
// claim had to stay.
Leftover clearLeftoverAt(int folderFd, const QByteArray& name, QByteArray* left = nullptr);

// Every entry of the folder: the paths (in `folderPath`) of what is left.
// One listing of the folder.
QStringList clearLeftoversAt(int folderFd, const QString& folderPath);

// A run over the items of many folders (the selected rows): each folder
// cleared once, when its first item is met.
class FolderSweep {
 public:
  // The folder held, cleared unless it was already.
  void meet(const HeldFolder& folder);
  // The paths of what is left in the folders met.
  const QStringList& left() const { return left_; }

 private:
  std::unordered_set<ItemIdentity, ItemIdentity::Hash, ItemIdentity::Same> done_;
  QStringList left_;
};

}  // namespace platform
