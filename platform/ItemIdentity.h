#pragma once
// The identity of an item on this machine: its device and inode. Taken when
// the user chooses an item or a folder, it tells a later step whether what it
// reaches is still the item chosen, not another put in its place.
// The numbers are private: `matches` (and `ItemPlace::holds`) is the one
// comparison, so that two unknown identities never count as the same item.
// 16 bytes: Linux's device numbers hold 32 bits (12 of major, 20 of minor),
// and the main list keeps two identities a row.

#include <sys/stat.h>

#include <QString>
#include <QtGlobal>
#include <cstddef>

#include "platform/ItemLook.h"

namespace platform {

class ItemIdentity {
 public:
  // Unknown: nothing was read.
  ItemIdentity() = default;
  // The item a stat (or lstat, fstat, fstatat) describes.
  static ItemIdentity of(const struct stat& st) { return of(quint64(st.st_dev), quint64(st.st_ino)); }
  // The item a statx describes.
  static ItemIdentity of(const struct statx& sx);

  bool known() const { return known_; }
  // Whether what was found is this very item: never when either is unknown
  // (nothing says what was chosen, or nothing was found).
  bool matches(const ItemIdentity& found) const {
    return known_ && found.known_ && device_ == found.device_ && inode_ == found.inode_;
  }
  bool matches(const struct stat& found) const { return matches(of(found)); }
  // Both known and on the same device (the same file system, or a view of it).
  bool sameDevice(const ItemIdentity& other) const {
    return known_ && other.known_ && device_ == other.device_;
  }
  bool operator==(const ItemIdentity&) const = delete;

  // For grouping by item (hash tables): equal when `matches`, and every
  // unknown identity apart from all others, itself included.
  struct Hash {
    std::size_t operator()(const ItemIdentity& i) const {
      return std::size_t(i.inode_ * 0x9E3779B97F4A7C15ull ^ i.device_);
    }
  };
  struct Same {
    bool operator()(const ItemIdentity& a, const ItemIdentity& b) const { return a.matches(b); }
  };

  // For showing to a person only, never for comparing.
  quint64 inodeShown() const { return inode_; }
  // The file system it is on, as the key of what is learned of a file system
  // (FileSystemFacts.h); never for comparing items.
  quint64 fileSystemKey() const { return device_; }

 private:
  ItemIdentity(quint32 device, quint64 inode) : inode_(inode), device_(device), known_(true) {}
  // Unknown for a device number wider than Linux gives (never met): an
  // identity that could match another device's item is no identity.
  static ItemIdentity of(quint64 device, quint64 inode) {
    return device > 0xFFFFFFFFu ? ItemIdentity() : ItemIdentity(quint32(device), inode);
  }

  quint64 inode_ = 0;
  quint32 device_ = 0;
  bool known_ = false;
};

// Where an item of the main list stands: the item itself (never through a
// link) and the folder that holds it, both as seen when it was added, and
// what could be seen of the item then (ItemLook.h). Every later step checks
// both numbers before it acts, and where names own their numbers what the
// item looks like too (PlacedItem.h, placeHoldsNow). 48 bytes, as two
// identities alone took before the look was kept.
struct ItemPlace {
  ItemIdentity folder;
  ItemIdentity item;
  ItemLook seen;

  bool known() const { return folder.known() && item.known(); }
  // Whether the folder and the item found now bear this place's numbers,
  // all known. "Still the item the row was added with" is placeHoldsNow's
  // (PlacedItem.h), which also compares the look where it must.
  bool holds(const ItemIdentity& folderFound, const ItemIdentity& itemFound) const {
    return folder.matches(folderFound) && item.matches(itemFound);
  }
  bool operator==(const ItemPlace&) const = delete;
};
static_assert(sizeof(ItemPlace) <= 48, "the main list keeps a place a row");

// The item a stat (or lstat, fstat, fstatat) describes.
inline ItemIdentity identityOfStat(const struct stat& st) { return ItemIdentity::of(st); }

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
  return identityOfStat(a).matches(b) && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

}  // namespace platform
