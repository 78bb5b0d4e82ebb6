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

  // Whether what was found is this very item: never when either is unknown
  // (nothing says what was chosen, or nothing was found).
  bool matches(const ItemIdentity& found) const {
    return known && found.known && device == found.device && inode == found.inode;
  }
  inline bool matches(const struct stat& found) const;
  bool operator==(const ItemIdentity&) const = default;
};

// Where an item of the main list stands: the item itself (never through a
// link) and the folder that holds it, both as seen when it was added. Every
// later step checks both before it acts.
struct ItemPlace {
  ItemIdentity folder;
  ItemIdentity item;

  bool known() const { return folder.known && item.known; }
  // Whether the folder and the item found now are this place's, all known:
  // the one test of "still the item the row was added with".
  bool holds(const ItemIdentity& folderFound, const ItemIdentity& itemFound) const {
    return folder.matches(folderFound) && item.matches(itemFound);
  }
  bool operator==(const ItemPlace&) const = default;
};

// The item a stat (or lstat, fstat, fstatat) describes.
inline ItemIdentity identityOfStat(const struct stat& st) {
  return {true, quint64(st.st_dev), quint64(st.st_ino)};
}

bool ItemIdentity::matches(const struct stat& found) const { return matches(identityOfStat(found)); }

// The item at `path`: a link itself, or with `followLinks` what it leads to.
// Unknown when it cannot be read.
ItemIdentity identityOf(const QString& path, bool followLinks);
// The item an open descriptor stands for.
ItemIdentity identityOfFd(int fd);
// The place of the item at `path`, read now: the item without following a
// final link, its folder by its path (links on the way followed).
ItemPlace placeOf(const QString& path);

// Two looks at a name found the same item, of the same kind.
inline bool sameItemAndKind(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

}  // namespace platform
