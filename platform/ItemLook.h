#pragma once
// What can be seen of an item beside its number: its kind, and for anything
// but a folder its size and its modification time in whole seconds (sshfs
// gives no more). Kept with an item's place when it is added or picked
// (ItemPlace), and compared where the number cannot tell the item: where
// names own their numbers (FileSystemFacts.h), another file put under the name on the
// server keeps the name's number, and only what it looks like differs.
// A folder's size and times follow its contents, and its mode and owner are
// the permissions tool's to change: a folder is seen by its kind alone.
// Unseen therefore: a file replaced by one of the same kind and size within
// the same second, and a folder replaced by another folder.
// 16 bytes, so that a place keeps it at no cost (ItemIdentity.h).

#include <sys/types.h>

#include <QtGlobal>

struct stat;

namespace platform {

class ItemLook {
 public:
  // Unknown: nothing was seen.
  ItemLook() = default;
  // The item a stat (or lstat, fstat, fstatat) describes.
  static ItemLook of(const struct stat& st);
  // The same from its parts: `mode` (its type bits count), its size and
  // its modification time's whole seconds.
  static ItemLook of(mode_t mode, qint64 size, qint64 mtimeSec);

  bool known() const { return known_ != 0; }
  // Whether what was found looks as this: never when either is unknown.
  bool matches(const ItemLook& found) const {
    return known_ && found.known_ && kind_ == found.kind_ && size_ == found.size_ && mtimeSec_ == found.mtimeSec_;
  }
  // The same item after the program set its modification time (whole
  // seconds, rounded down); a folder's look stays as it is.
  ItemLook modifiedAt(qint64 mtimeSec) const;
  bool operator==(const ItemLook&) const = delete;

 private:
  // Sizes from 2^56 bytes (64 PiB) on are kept as that one.
  static constexpr quint64 kSizeMax = (quint64(1) << 56) - 1;

  qint64 mtimeSec_ = 0;
  quint64 size_ : 56 = 0;
  quint64 kind_ : 4 = 0;  // st_mode's type bits, shifted
  quint64 known_ : 1 = 0;
};

}  // namespace platform
