#pragma once
// A speed-up, not a way around: where renameat2's flags are refused every
// call is a round trip to another process (FUSE, a network share), and each
// change in a folder makes the kernel look at the folder again at the next
// call. In a run of moves or removals in one folder (a pass's renames, the
// selected rows' removal), an item of ours that is to go, checked under a
// private name (a moved file's private name, a second name of it once it is
// linked under its new name; an item chosen for removal), waits there: the
// next one of the same folder is renamed over it, which removes it and
// moves the next one aside with no look that a new private name is free;
// that one is checked and waits in turn, and the last one goes by its unlink
// (release). A plain rename over that name: only a program watching the
// folder can know it (TemporaryNames.h), as for the unlink by that name it
// stands for.
//
// Not for a folder, nor for an item with another name (a rename between two
// names of one item does nothing), nor where names own their numbers (that
// could not be told there): the callers choose (Moves.h, Delete.h).
//
// The folder is told by its identity, never by a descriptor's number: the
// caller's descriptor may be closed and its number given to the next folder
// opened. The one waiting is reached through a descriptor of its own.
//
// Its put-back is the ways' one put-back of a private name (PrivateMoves.h,
// putBackAt).

#include <QByteArray>

#include "platform/ItemIdentity.h"

namespace platform {

class WaitingAside {
 public:
  WaitingAside() = default;
  ~WaitingAside() { release(); }
  WaitingAside(const WaitingAside&) = delete;
  WaitingAside& operator=(const WaitingAside&) = delete;

  bool waiting() const { return !aside_.isEmpty(); }
  // Whether one waits in the folder whose identity is `folder`.
  bool waitsIn(const ItemIdentity& folder) const { return waiting() && folder_.matches(folder); }
  // The private name it waits under, and the name it had.
  const QByteArray& aside() const { return aside_; }
  const QByteArray& name() const { return name_; }
  // Its own descriptor on the folder it waits in (-1 when none is held).
  int folderFd() const { return fd_; }

  // The item checked under `aside` of the folder `folder` (opened by the
  // caller as `folderFd`), whose name was `name`, waits there. Nothing may
  // wait in another folder (false: the caller releases it first). False too
  // when its folder cannot be held: nothing waits, the caller removes it now.
  bool hold(int folderFd, const ItemIdentity& folder, const QByteArray& aside, const QByteArray& name);
  // `name` of the folder where one waits renamed over it. 0: that one is
  // gone, and what `name` held stands under the private name, returned in
  // *aside, for the caller to check; nothing waits until the caller holds it
  // (hold; the folder stays held for that) or lets go. Else errno: nothing
  // moved, and the one waiting still waits.
  int renameOver(const QByteArray& name, QByteArray* aside);
  // What stood under the private name is the caller's now (it went, or went
  // back): nothing waits, and the folder is let go.
  void letGo();
  // The one waiting goes by its unlink: 0, or errno when it cannot, and then
  // it goes back under its name (never replacing: for a file moved since, a
  // second name of it). Where anything stays under the private name (the
  // item, or a second name of it), that name is in `*left` (when given;
  // empty otherwise). Nothing waits then, and the folder is let go.
  int release(QByteArray* left = nullptr);

 private:
  int fd_ = -1;
  ItemIdentity folder_;
  QByteArray aside_, name_;
};

}  // namespace platform
