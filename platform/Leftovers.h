#pragma once
// What a killed run of the program left in a folder, and what the next run
// there does with it (FsWays.h lists what a kill leaves at each step). Only
// the names of runs whose process is gone from this machine are looked at
// (TemporaryNames.h): a run still going keeps its items there by design,
// its old names waiting aside included.
//
// The next run removes what it can prove is its own and holds nothing the
// user lacks:
//  - a probe (".bm-essai-…"): an empty file;
//  - a second name (".bm-retrait-…", "<name>.bm-ancien-…",
//    "<name>.bm-rename-…", any item but a folder) of an item that another
//    name in the folder holds, a name not of ours: where numbers follow
//    links, the same number read under both names; where names own their
//    numbers (sshfs: FsWays.h), an item alike (kind, mode, size, owner,
//    modification time) with the same bytes, which is all the user could
//    lack;
//  - a rewrite's old item beside its name ("<name>.bm-ancien-…") while
//    `<name>` holds the very item that took its place, a whole file or link
//    of ours (the beside name carries its number; a rewrite only ever
//    renames an item it finished writing over the name): what the rewrite
//    would have left had it ended;
//  - an empty claim of ours put aside (".bm-retrait-…"): an empty file of
//    mode 000, or an empty folder of mode 0700, of the running user.
// Whatever else stays: the user's item a removal put aside, the only copy of
// an old file whose name holds another item or nothing. Its path is given
// back for the command to tell (util/LaisseSous.h), at every run.
//
// A claim left under a name the user gave (the new name of a move, FsWays.h),
// and an item a move left under its old name and its new one, are only known
// for such when a run wants that very name: removeClaimAt, finishMoveAt.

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
  Removed,  // a dead run's, proven, and gone
  Stays,    // a dead run's that could not be proven (or not removed): to be told
};

// The entry `name` of the folder held as `folderFd` (a walk meets it).
Leftover clearLeftoverAt(int folderFd, const QByteArray& name);

// Every entry of the folder: the paths (in `folderPath`) of those that stay.
// One listing of the folder.
QStringList clearLeftoversAt(int folderFd, const QString& folderPath);

// A run over the items of many folders (the selected rows): each folder
// cleared once, when its first item is met.
class FolderSweep {
 public:
  // The folder held, cleared unless it was already.
  void meet(const HeldFolder& folder);
  // The paths of what stays in the folders met.
  const QStringList& stay() const { return stay_; }

 private:
  std::unordered_set<ItemIdentity, ItemIdentity::Hash, ItemIdentity::Same> done_;
  QStringList stay_;
};

// `name` of the folder, which a run wants for an item and finds taken: when
// it holds an empty claim of a dead run (an empty file of mode 000, or an
// empty folder of mode 0700, of the running user, on a file system where
// the program claims names: renameat2's flags refused), the claim goes: moved
// aside, checked there, removed. True when it went. Anything else goes back
// under the name; where that fails, `*left` (when given) names where it stays.
bool removeClaimAt(int folderFd, const QByteArray& name, QByteArray* left = nullptr);

// `from` and `to` of the folder, two names of one item (`expected` when
// known; not a folder), as a move by a link killed after the link leaves
// them, where a run moves `from` to `to` again: the move is finished, on a
// file system where renameat2's flags are refused (where moves go by
// links): `from` moved aside, checked there to be the item `to` still
// holds, and removed. True when done. Anything else goes back under `from`;
// where that fails, `*left` (when given) names where it stays.
bool finishMoveAt(int folderFd, const QByteArray& from, const QByteArray& to, const ItemIdentity& expected,
                  QByteArray* left = nullptr);

}  // namespace platform
