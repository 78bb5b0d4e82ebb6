#pragma once
// What each file system gives, as it has answered: whether it takes
// renameat2's flags and RENAME_EXCHANGE, whether a hard link keeps the
// item's number, whether its type is a local disk's. Remembered per file
// system (its device), and only on the mounts where it was learned: a
// device number freed by an unmount is given to the next FUSE mount, and
// what one told must never weaken the checks on the other.
//
// "Not here" is decided per call, and a refusal remembered only once a way
// around has worked (FsWays.h), so that a refused call is not made again for
// every row: an EINVAL that meant something else is never taken for the file
// system's refusal.
//
// File systems whose names own their numbers. Most keep one inode number for
// an item under all its names. sshfs with its default options gives every
// name its own number: a hard link gets another number, a rename keeps it.
// There the ways rely on what such a file system does guarantee: a rename
// keeps the number and takes the item whole, a linkat refuses a taken name
// and links what the private name holds. A file another program replaces on
// the server keeps the name's number too: a row, a picked element and a
// tool's chosen item also keep what was seen of the item (ItemLook.h: kind,
// size, modification time in whole seconds), compared before every command
// acts (PlacedItem.h), and a file's move compares its private name so too
// (Moves.h). Unseen there: a save of the same size within the same second
// before the old name left (it moves in the item's place: nothing is lost),
// and a folder replaced by another folder (a folder is seen by its kind: its
// size and times follow its contents).
//
// What the numbers do is told by the type (a local disk's), else learned by
// a probe: a new file of ours linked under a second private name in the
// folder a command changes, both removed at once. Only where the type does
// not tell, and never for a command that only reads (numberingOf). A probe
// that cannot be made (a folder the user may not write) learns nothing.
//
// The ways:: part is internal to platform/ (the ways of FsWays.h).


#include <QtGlobal>
#include <cerrno>
#include <vector>

#include "platform/ItemIdentity.h"

namespace platform {

// Whether errno `err` of renameat2 with a flag may be the file system's
// refusal of every flag, which the ways around answer.
inline bool flagsRefused(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

// Whether renameat2's flags are known to be refused on the file system of
// the item `onFs` (a way around has worked there): false while unknown.
bool flagsKnownRefused(const ItemIdentity& onFs);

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
}  // namespace detail

namespace ways {

enum class Known : signed char { Unknown, No, Yes };

// What one file system was found to give.
struct Facts {
  quint64 fs = 0;
  Known noReplace = Known::Unknown;   // renameat2(RENAME_NOREPLACE)
  Known exchange = Known::Unknown;    // renameat2(RENAME_EXCHANGE)
  Known linkNumber = Known::Unknown;  // a hard link has the number of the item it names
  Known localDisk = Known::Unknown;   // its type is a local disk's (numbers follow, flags taken)
  // The mounts where all this was learned: a device number is given again to
  // the next file system mounted once one is unmounted (a FUSE file system's,
  // say), and what one told must not weaken the checks on the other.
  std::vector<quint64> mounts;
};

// Whether `fact` is known refused on the file system of `on`.
bool knownRefused(const ItemIdentity& on, Known Facts::*fact);
// What a call answered on the file system of `on`.
void learn(const ItemIdentity& on, Known Facts::*fact, bool yes);

// A hard link refused for this item or on this file system, not for its name:
// no links here (EOPNOTSUPP, ENOSYS, EPERM on some), too many (EMLINK), or
// a file the user does not own under fs.protected_hardlinks (EPERM).
inline bool linkRefused(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK; }

// Whether the new name `linked` (just linked in `dir`) and the item `item`
// can be compared by their numbers on this file system: a link that kept the
// item's number shows that they can; otherwise either the file system gives
// each name its own number, or the old name held another item.
bool linkKeepsNumber(int dir, const ItemIdentity& item, const ItemIdentity& linked);

}  // namespace ways

}  // namespace platform
