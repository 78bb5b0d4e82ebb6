#pragma once
// What each file system gives, as it has answered: whether it takes
// renameat2's flags and RENAME_EXCHANGE, whether a hard link keeps the
// item's number, whether its type is a local disk's. Remembered per file
// system (its device), and only on the mounts where it was learned: a
// device number freed by an unmount is given to the next FUSE mount, and
// what one told must never weaken the checks on the other. A refusal is
// remembered only once a way around has worked, so an EINVAL that meant
// something else is never taken for it. What the numbers do is told by the
// type, else by a probe made only for a command that changes the folder.
// Internal to platform/ (the ways of FsWays.h).

#include <sys/stat.h>

#include <QtGlobal>
#include <cerrno>
#include <vector>

#include "platform/FsWays.h"
#include "platform/ItemIdentity.h"

namespace platform::ways {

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

inline MovedKind kindOf(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? MovedKind::Folder : MovedKind::NotFolder;
}

// Whether the new name `linked` (just linked in `dir`) and the item `item`
// can be compared by their numbers on this file system: a link that kept the
// item's number shows that they can; otherwise either the file system gives
// each name its own number, or the old name held another item.
bool linkKeepsNumber(int dir, const ItemIdentity& item, const ItemIdentity& linked);

}  // namespace platform::ways
