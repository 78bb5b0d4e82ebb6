#pragma once
// What each file system gives, and what the program does where it does not:
// the one home of the ways around (internal to platform/). Every move, new
// file and rewrite of the program goes through here. One unit a concern,
// each header saying its rule:
//  - FileSystemFacts.h: what each file system gives, its mounts, the probe;
//  - PrivateMoves.h: moves to a private name and back;
//  - Claims.h: a move over a claim of the new name; Moves.cpp: a move, and
//    a file's move step by step;
//  - NewItems.cpp: a new item in an old one's place, new files;
//  - PutAside.h: the one way an item leaves a name to be removed;
//  - WaitingAside.h: the old name waiting in a run of moves.
//
// | operation                    | first call                  | "not here"                  | way around |
// |------------------------------|-----------------------------|-----------------------------|------------|
// | move, never replacing        | renameat2(RENAME_NOREPLACE) | EINVAL, ENOSYS, EOPNOTSUPP  | a file: its old name renamed to a private name, checked there, linked under the new name, the private name unlinked; a folder: the new name claimed by mkdirat, recorded, renamed over |
// | a file that cannot be linked | linkat                      | EPERM, EOPNOTSUPP, ENOSYS, EMLINK | the new name claimed by an empty file of ours, recorded, checked, the file renamed over it |
// | a file's move where names own their numbers (sshfs) | the number | another number than the item's | the same way: under the private name (a rename keeps the number) the item is also checked by what the file system keeps of it (kind, mode, size, owner, time); the new name's own number is read |
// | a folder moved within its own file system | renameat2, renameat | EXDEV (overlayfs: a folder of its lower layer, redirect_dir off) | none for a move: it fails, and a rename keeps its row marked "∆"; a removal deletes the folder where it stands (Delete.h) |
// | move to a private name       | renameat2(RENAME_NOREPLACE) | as above                    | a look that the name is free, then renameat |
// | a put-back of a private name | renameat2(RENAME_NOREPLACE) | as above                    | never a claim: a file: linkat to its name, then the private name unlinked (refused: that name said); a folder, or a file that cannot be linked: a look that the name is free, then renameat (putBackAt) |
// | new item in an old one's place | renameat2(RENAME_EXCHANGE) | as above                   | the old item linked beside its name, the name checked, the new one renamed over it, the beside name unlinked |
// | new file, unnamed until whole | O_TMPFILE                  | EOPNOTSUPP, EISDIR, EINVAL  | O_EXCL under a private name of ours |
// | an unnamed file named        | linkat(AT_EMPTY_PATH)       | ENOENT, EPERM               | linkat through /proc/self/fd |
//
// "Not here" is decided per call, and remembered per file system (its
// device) only once a way around has worked, so that a refused call is not
// made again for every row: an EINVAL that meant something else is never
// taken for the file system's refusal. What the numbers of a file system do
// is told by its type (a local disk's), else learned by a probe (below).
//
// The promise on every file system: nothing with content is replaced, and
// what leaves a name a user knows is the item checked. A user's name never
// leaves by an unlink of that name: another program's save may land there at
// any moment. A private name (TemporaryNames.h: the process id and 64 random
// bits) is known to no other program, unless it watches the folder: what
// stands under one is unlinked by that name once checked. A file's old name
// leaves first, for a private name: what a save puts under the old name
// afterwards stays there, and what the new name is given is what left the
// old name, linked from the private name: nothing has to be told by its
// looks. A rename only renames: a new name found taken refuses the move,
// whatever stands there (Leftovers.h meets what a killed run left, where a
// folder is cleared). Whatever had to stay under a name the user did not
// give (an item that could not go back, a private name that could not go) is
// named to the caller (Moved::left), who tells the user.
//
// File systems whose names own their numbers. Most keep one inode number for
// an item under all its names. sshfs with its default options gives every
// name its own number: a hard link gets another number, a rename keeps it.
// There a file's move relies on what such a file system does guarantee: a
// rename keeps the number and takes the item whole, a linkat refuses a taken
// name and links what the private name holds. A file another program
// replaces on the server keeps the name's number too: a row, a picked
// element and a tool's chosen item also keep what was seen of the item
// (ItemLook.h: kind, size, modification time in whole seconds), compared
// before every command acts (PlacedItem.h), and the private name is compared
// so too, looked at afresh (a name just made: no cache answers for it).
// Unseen there: a save of the same size within the same second before the old
// name left (it moves in the item's place: nothing is lost), and a folder
// replaced by another folder (a folder is seen by its kind: its size and
// times follow its contents).
//
// A probe: a new file of ours linked under a second private name in the
// folder a command changes, both removed at once. Only where the type does
// not tell, and never for a command that only reads (numberingOf). A probe
// that cannot be made (a folder the user may not write) learns nothing.
//
// The windows left, where renameat2's flags are refused:
//  - a file that cannot be linked (EPERM under fs.protected_hardlinks for a
//    file of another user, or no hard links at all) moves over an empty
//    claim of ours: an item another program renames over that claim after
//    it is checked and before the file's rename is replaced;
//  - a move to a private name looks that the name is free, then renames: only
//    a program watching the folder could put an item under that name between;
//  - a put-back of such a file: an item put under its name between the look
//    and the rename is replaced; of a folder, only an empty folder put there
//    can be (a rename replaces no other);
//  - a new item in an old one's place: a save landing under the name after
//    the name's last check is replaced by the new item (the last writer
//    wins, as with any editor's save); where names own their numbers, a save
//    of the same size within the same second before the old item is linked
//    beside its name is taken for it, and is replaced too.
//
// The waiting name of a run of moves or removals in one folder, a speed-up
// and not a way around, has a header of its own: WaitingAside.h.
//
// What a kill leaves, at each step of each way, and what the next run in
// that folder does with it (Leftovers.h: only the names of runs whose
// process is gone; what cannot be proven stays and the command says where,
// util/LaisseSous.h). Nothing is lost at any step: the user's item stands
// whole under one of its names, or under a private name that is said.
//  - renameat2 with a flag, a plain rename, mkdirat, an unlink: one call,
//    done or not: nothing.
//  - a file's move: after its old name's rename to ".bm-retrait-…", the item
//    there alone: said; once linked under its new name (and while that
//    private name waits for the next one, WaitingAside), a second name of the
//    item the new name holds: removed where numbers follow the items (the
//    same number under a name of the user's), said where names own them.
//  - a probe (".bm-essai-…", one or two names of an empty file; an empty
//    folder, Delete.h): removed.
//  - a claim: the record (".bm-prise-…", ClaimRecord.h) and the empty file
//    of mode 000 or empty folder of mode 0700 under the new name: the claim
//    removed where the record proves it, else said; the record removed once
//    its claim is gone. A claim moved aside to be dropped
//    (".bm-retrait-…"): said.
//  - a move to a private name: after the look, nothing; after the rename,
//    what the caller put aside (below).
//  - a removal (Delete.h): the chosen item under ".bm-retrait-…", while it is
//    proven removable, checked, or waits: the user's, said (removed only
//    where another name in its folder holds it too).
//  - a new item in an old one's place, by an exchange: after the exchange,
//    the old item under our temporary name, the new one whole under the
//    name: the temporary goes with the temporaries of its kind (the rewrite's
//    or the link's clean-up), as the run would have removed it.
//  - the same by a link beside: after the link, "<name>.bm-ancien-…" a second
//    name of the old item the name holds: removed (where names own their
//    numbers: when the name it stands beside holds an item alike with the
//    same bytes); after the rename over the name, the old item alone beside
//    it: said. Our temporary before the rename: it goes with its kind.
//  - a case-only rename through "<new>.bm-rename-…" and a put-back beside its
//    name: the item alone there: said.

#include <sys/stat.h>

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <vector>

#include "platform/ItemIdentity.h"
#include "platform/TemporaryNames.h"

namespace platform {

class WaitingAside;

// Whether errno `err` of renameat2 with a flag may be the file system's
// refusal of every flag, which the ways around answer.
inline bool flagsRefused(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

// What the caller knows of the item it moves: a folder spares a look.
enum class MovedKind { Unknown, Folder, NotFolder };

// Where a move had to leave an item under a name the user did not give: a
// name of the folder `folderFd` (the caller's descriptor of the old name's
// folder or of the new one's).
struct LeftUnder {
  int folderFd = -1;
  QByteArray name;
};

// A move's check, and what it learns.
struct Moved {
  // In: the item the caller saw under the old name. A move by a way around
  // takes only that item (another item under the name: ESTALE); unknown: what
  // the old name holds when the move looks.
  ItemIdentity expected;
  // In: the lstat the caller has just made of the old name (the item
  // expected), with nothing done to the item since: a file's way around
  // takes it for its own first look (the item is checked again once its
  // name has left). Null, or a folder: it looks.
  const struct stat* seen = nullptr;
  // In: a run of moves in the folder `folder` (a pass; the identity of
  // fromDir, which tells that folder): a file with one name, moved by the
  // way around, leaves that name by a rename over the old name waiting
  // there, and its own waits in turn (WaitingAside.h). Nothing waits while
  // `folder` is unknown, nor where one waits in another folder.
  WaitingAside* waiting = nullptr;
  ItemIdentity folder;
  // Out, after a file moved by a link: the item's identity under its new name
  // (on a file system whose names own their numbers, not the one it had).
  // Unknown when the item kept its number.
  ItemIdentity landed;
  // Out, after a file moved by the way around: the item's lstat, checked
  // under its private name (where names own their numbers, read under the
  // new name); the link made since changes nothing the caller reads of the
  // item but its count of names and change time. Valid when `newLooked`.
  struct stat atNew {};
  bool newLooked = false;
  // Out: where items had to stay under names the user did not give: an item
  // found under the private name that could not go back, a private name of
  // the item that could not go, an old name waiting that could neither go
  // nor go back (on success too).
  std::vector<LeftUnder> left;
};

// `from` of fromDir moved to `to` of toDir (one file system), never
// replacing. 0 when done, else errno: EEXIST something holds `to` (whatever
// it is: a rename never removes what it finds), ESTALE another program
// changed the names meanwhile and the item did not move, or the refusal of
// the step that failed (then the item stands under `from`, or under a
// private name named in `left`). Another program's item put under the old
// name once the item has left stays there. A way around with another move of
// its own to make (a put-back) makes it by a step of its own: nothing here
// calls itself again.
int moveNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to,
                    MovedKind kind = MovedKind::Unknown, Moved* moved = nullptr);

// The same for an item of ours standing under a private name (a temporary,
// an item put aside): that name, known to no other program, is unlinked by
// name once the new name holds the item.
int movePrivateNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to,
                           MovedKind kind = MovedKind::Unknown, Moved* moved = nullptr);

// `name` of the folder moved aside under a new private name of `kind`
// (TemporaryNames.h) in the same folder, never replacing; a name found taken
// is followed by another, `tries` at most. `onFs`: the item's identity, for
// what its file system is known to give (unknown: asked). `beforeTry` is
// called with each name just before it is tried. 0 and the name in *aside,
// or errno. What stands under `name` is moved whatever it is: the caller
// checks it there.
int moveAsideAt(int folderFd, const QByteArray& name, QByteArrayView kind, QByteArray* aside,
                const ItemIdentity& onFs = {}, int tries = 20,
                const std::function<void(const QByteArray&)>& beforeTry = {});

// What stands under our private name `aside` goes back under `name` of the
// same folder, never replacing, by a step of its own that starts no other
// move (no claim): renameat2(RENAME_NOREPLACE), unless the file system of
// `onFs` is known to refuse its flags; there a file (`kind` not a folder)
// by a link, which refuses a taken name, then the private name's unlink; a
// folder, or a file that cannot be linked, after a look that the name is
// free (a plain rename replaces only an empty folder). 0, or errno and the
// item stays under `aside`. `*left` (when given) is `aside` whenever
// anything stays there, the item or a second name of it whose unlink was
// refused; empty otherwise.
int putBackAt(int dir, const QByteArray& aside, const QByteArray& name, MovedKind kind, const ItemIdentity& onFs,
              QByteArray* left = nullptr);

// putBackAt as the way back (PutAside.h) of an item put aside under `aside`
// from `name`, in the folder `folderFd` (`st`: its lstat there, or null). It
// holds the names by reference, for the step at hand.
struct PutBackUnder {
  int folderFd;
  const QByteArray& aside;
  const QByteArray& name;
  int operator()(const struct stat* st, QByteArray* left) const;
};
inline PutBackUnder putBackUnder(int folderFd, const QByteArray& aside, const QByteArray& name) {
  return {folderFd, aside, name};
}

// Whether renameat2's flags are known to be refused on the file system of
// the item `onFs` (a way around has worked there): false while unknown.
bool flagsKnownRefused(const ItemIdentity& onFs);


// The same under a private name beside `besideOf` (TemporaryNames.h,
// besideName), of `kind`: an item a kill leaves there stands beside that
// name, where the user finds it.
int moveBesideAt(int folderFd, const QByteArray& name, const QByteArray& besideOf, QByteArrayView kind,
                 QByteArray* aside, const ItemIdentity& onFs = {}, int tries = 20);

// The item of ours `ours` (a file or a link, `oursMade`, under a temporary
// name in the same folder) takes the place of the item at `name`, which must
// still be `seen` (its lstat when it was looked at: same item, same kind;
// never a folder); then that item is gone (a link itself, never what it
// leads to).
//  - Where the file system swaps two names (RENAME_EXCHANGE), in one step:
//    the old item, then under our name, is checked and removed; another item
//    found there goes back.
//  - Elsewhere the old item is first linked beside its name, under
//    `<name>.bm-ancien-…`, the name is checked to hold it still, and the new
//    one is renamed over the name; the beside name then goes. At every step
//    the name holds a whole file, the old or the new: a kill leaves at most
//    the old one beside its name, where the user finds it, and a later run
//    removes it only as a second name of the item the name holds
//    (Leftovers.h).
// 0 when done, else errno: EAGAIN `name` held another item (left as it is),
// ENOENT nothing there, or the refusal of the step that failed. On failure
// the new item is removed (while it is still ours) and nothing at `name` has
// changed. `*left` (when given) names the item that had to stay under a
// name the user did not give (empty otherwise): after an exchange, one that
// could neither go nor go back (another program's item that came under the
// name, the name itself gone meanwhile), moved beside the name (left under
// our name where even that failed); without one, the beside name that could
// not go (another item found there), on success too. The caller tells the
// user where (util/LaisseSous.h).
int takePlaceAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                const struct stat& seen, QByteArray* left = nullptr);

// A new file in the folder, open for writing with `mode` (less the umask):
// unnamed where the file system can (nothing is left by a kill) and its name
// can be given later, else under a new temporary name of `kind`, in
// *temporary (empty for an unnamed file). The descriptor, or -errno.
int openNewFileAt(int folderFd, mode_t mode, QByteArrayView kind, QByteArray* temporary);

// Gives the unnamed file open as fd the name `name` in the folder; linkat
// never replaces. 0 or errno.
int linkUnnamedAt(int fd, int folderFd, const QByteArray& name);

// The file written by openNewFileAt (unnamed, or under `temporary`), given
// the name `name` while nothing stands there. On failure it is removed. 0 or errno.
int nameNewFileAt(int fd, int folderFd, const QByteArray& temporary, const QByteArray& name);

// Removes the item of ours under the private name `name` of the folder (not
// a folder) only while it is `made`: whatever stands there otherwise stays.
void removeOursAt(int folderFd, const QByteArray& name, const ItemIdentity& made);

// What the numbers of a file system do: follow the items (one number for an
// item under all its names), or belong to the names (sshfs: there an item
// changed on the other side keeps the number of its name, and the checks
// also compare what the file system keeps of the item).
enum class Numbering { Unknown, FollowItems, OwnedByNames };

// What the numbers of the file system of the folder `dir` (`onFs`: an item
// on it) do: known from before, or told by its type; else, with `mayProbe`
// (a command that changes `dir`), learned by a probe in `dir`. Unknown when
// nothing tells: a command that only reads, or a probe that could not be
// made, which is not tried again in that folder.
Numbering numberingOf(int dir, const ItemIdentity& onFs, bool mayProbe);

// For a command that changes `dir`: whether its checks must compare what the
// file system keeps of an item, its numbers not known to follow the items
// (numberingOf, probing).
bool namesOwnNumbers(int dir, const ItemIdentity& onFs);

namespace detail {
// Tests: what was learned of the file systems is forgotten.
void forgetFileSystems();
// Tests: new files are written under a temporary name, as where the file
// system cannot make unnamed files.
void setWithoutUnnamedFiles(bool without);
// Tests: the ways around, taken whatever the file system gives. 0 or errno, as above.
int moveByWayAroundAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved* moved = nullptr);
int takePlaceByLinkAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                      const struct stat& seen, QByteArray* left = nullptr);
}  // namespace detail

}  // namespace platform
