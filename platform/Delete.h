#pragma once
// Deleting items. Never enters a symbolic link: a link, to a folder too, is
// deleted itself and its target is left alone. A recursive delete never
// enters another mounted file system (as `rm --one-file-system`): a mount
// point inside, a bind mount of the same file system included, is a failure
// of the item and nothing below it is touched; an item that is itself a
// mount point is a failure, untouched. An item that still exists afterwards
// is a failure.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <sys/stat.h>
#include <memory>
#include <vector>

namespace platform {

class PlacedItem;

// A file, a link, or a folder with everything inside it: an item of the main
// list or one picked in a chooser, reached as it was added or picked, removed
// by removeChosenAt (another item found under its name is ESTALE, and nothing
// of it is touched). Goes on after a failed child inside a folder and removes
// what it can; true only when the item is gone (a missing item is no
// success). `stop` is checked before each item: a stop leaves the rest in
// place and fails (ECANCELED). `*left` (when given) names where an item
// the removal put aside had to stay (removeChosenAt), empty otherwise.
bool deleteTree(const PlacedItem& item, QString* error = nullptr, const std::atomic<bool>* stop = nullptr,
                QString* left = nullptr);

// The removals of chosen items one after another (the selected rows'), each
// as deleteTree's. Where renameat2's flags are refused, every call is a round
// trip to another process (FUSE, a network share) and a file's removal takes
// five: a look that a private name is free, the move aside, the check, the
// unlink, and the look at the folder the kernel makes again after each
// change. There a file (any item but a folder) with one name, checked aside,
// waits under its private name, and the next such item of the same folder is
// renamed over it (WaitingAside.h): that rename removes it and
// moves the next one aside, which is then checked and waits in turn; the
// last one is unlinked at finish(). Not where names own their numbers
// (sshfs): there a rename between two names of one item, which does nothing,
// could not be told from the move. The steps are those of removeChosenAt,
// RemovalRemove of one item coming just before RemovalMoveAside of the next.
// An item's outcome is known once the next one's removal has begun, or after
// finish().
class ChosenRemovals {
 public:
  // `stop` is tested before each item: once it says so, the items are left
  // in place and fail, and the one waiting goes.
  explicit ChosenRemovals(const std::atomic<bool>* stop = nullptr);
  ~ChosenRemovals();
  ChosenRemovals(const ChosenRemovals&) = delete;
  ChosenRemovals& operator=(const ChosenRemovals&) = delete;

  // Removes `item`, the next of the run (its index: the number of items
  // given before). The item may be opened again for the next one at once.
  void remove(const PlacedItem& item);
  // The item waiting aside goes: every outcome is known then.
  void finish();
  // Whether the index-th item given is gone.
  bool gone(size_t index) const { return index < gone_.size() && gone_[index] != 0; }
  // Where removals left items under private names (see deleteTree).
  const QStringList& left() const { return left_; }

 private:
  struct Waiting;
  bool renameOverWaiting(const PlacedItem& item, size_t index);
  // The item checked under `aside` waits; false when it cannot be held.
  bool wait(const PlacedItem& item, size_t index, const QByteArray& aside);
  // The item waiting goes by its unlink (`stepTaken`: its step is past).
  void release(bool stepTaken);

  const std::atomic<bool>* stop_;
  std::vector<char> gone_;
  QStringList left_;
  std::unique_ptr<Waiting> waiting_;
};

// How deleteTreeAt ended.
enum class DeleteOutcome {
  Gone,     // the item is gone (or was already)
  Failed,   // an error: what is left stays in place
  Stopped,  // the stop test said so: what is left stays in place
};

// The item `name` of the open folder `folderFd`: a file or a link is unlinked
// (a link's target is never touched); a folder is emptied by a walk that
// never follows a link nor leaves its file system, then removed. Reached from
// the descriptor one name at a time, so a folder swapped for a link meanwhile
// cannot send it elsewhere; no recursion, so any depth is deleted. `stop` is
// tested before each item; the first error ends it. `path` (the item's path)
// names the item in the error.
DeleteOutcome deleteTreeAt(int folderFd, const QByteArray& name, const QString& path,
                           const std::function<bool()>& stop = {}, QString* error = nullptr);

// The item `name` of the held folder `folderFd`, chosen as `expected` (its
// lstat when it was chosen: device, inode and kind), removed so that the
// system's last call, which Linux makes by name, reaches only that item:
//  1. a folder is first moved aside under a private name and back, which
//     proves that its folder lets it go (write access, sticky bit,
//     immutable flags, a read-only mount): a folder that cannot be removed
//     keeps its contents;
//  2. a folder is then emptied in place by the walk above, which opens it
//     only while it is the item expected (what stays after an error or a
//     stop stays under its own name);
//  3. the item is moved aside under a private name in the same folder;
//  4. what is there is checked to be the item expected;
//  5. only then it is unlinked (a folder: removed once empty).
// A folder its file system will not move within its own folder (EXDEV:
// overlayfs for a folder of its lower layer, with redirect_dir off, the
// kernel's default) cannot be put aside; there it goes where it stands, as
// `rm -r` removes it:
//  1. the proof's rename refused with EXDEV is itself the proof: the kernel
//     asks a rename what it asks a removal (write and search access to the
//     folder holding it, the sticky bit, the immutable and append-only
//     flags, a read-only mount, a mount point) before the file system gives
//     its own answer;
//  2. the folder is held (opened from folderFd, never through a link) and
//     checked to be the one chosen; its folder's own flags are read (an
//     append-only or immutable folder lets nothing go: refused, nothing
//     made), and an empty folder of ours is made beside it and removed,
//     which shows that the file system itself removes a folder there (a
//     kill leaves that empty `.bm-essai-…`, which the next run removes; one
//     that could not go is said, `*leftAside`);
//  3. it is emptied by the walk, which opens it only while it is that folder;
//  4. its name is found to hold the folder held still;
//  5. it is removed by that name (unlinkat AT_REMOVEDIR), which removes only
//     an empty folder: another program's folder put under the name with
//     anything inside stays, and the held folder's number cannot be given
//     to another meanwhile. The window left, accepted: an empty folder
//     another program puts under the name between steps 4 and 5 is removed
//     in its place, and the removal counts as done (the folder chosen,
//     emptied, is then wherever that program took it).
// Every move, aside or back, goes through the ways of FsWays.h, so nothing
// is replaced on any file system (where renameat2's flags are refused, the
// move aside is a look that the private name is free and a plain rename to
// it, which needs no link); a private name found taken is followed by
// another. Anything else moved aside is put back under the name by the one
// put-back (PrivateMoves.h, putBackAt: never replacing, never a claim) and
// the removal fails (ESTALE); a put-back that fails (something took the name
// meanwhile) says where that item now is, in the error. Its private name is
// in `*leftAside` (when given; empty otherwise), as is the private name of
// an item put back by a link whose unlink was refused (a second name of
// it). A removal refused at the last step puts the item back too. A missing
// item is a failure (ENOENT). `stop` is tested before each item; with
// `keepGoing` a folder's emptying goes on after a failed child (the folder
// then stays), else the first error ends it. Each step calls
// platform::detail::atStep (TestSteps.h) just before it is taken.
DeleteOutcome removeChosenAt(int folderFd, const QByteArray& name, const QString& path, const struct stat& expected,
                             const std::function<bool()>& stop = {}, QString* error = nullptr,
                             bool keepGoing = false, QByteArray* leftAside = nullptr);

}  // namespace platform
