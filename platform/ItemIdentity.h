#pragma once
// The identity of an item on this machine: its device and inode. Taken when
// the user chooses an item or a folder, it tells a later step whether what it
// reaches is still the item chosen, not another put in its place.

#include <sys/stat.h>

#include <QString>
#include <QtGlobal>

namespace platform {

struct ItemIdentity {
  bool known = false;
  quint64 device = 0;
  quint64 inode = 0;

  bool operator==(const ItemIdentity&) const = default;
};

// The item at `path`: a link itself, or with `followLinks` what it leads to.
// Unknown when it cannot be read.
ItemIdentity identityOf(const QString& path, bool followLinks);
// The item an open descriptor stands for.
ItemIdentity identityOfFd(int fd);

// Two looks at a name found the same item, of the same kind.
inline bool sameItemAndKind(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

}  // namespace platform
