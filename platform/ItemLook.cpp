/*
 * Builds a look from stat parts: the kind for every item, plus size and whole-second modification
 * time for anything but a folder, so any two folders match by kind alone.
 */
#include "platform/ItemLook.h"

#include <sys/stat.h>

namespace platform {

ItemLook ItemLook::of(const struct stat& st) {
  return of(st.st_mode, qint64(st.st_size), qint64(st.st_mtim.tv_sec));
}

ItemLook ItemLook::of(mode_t mode, qint64 size, qint64 mtimeSec) {
  ItemLook l;
  l.known_ = 1;
  // The type bits sit in 0170000; shifting them by 12 leaves a value that fits the 4-bit field.
  l.kind_ = (mode & S_IFMT) >> 12;
  if (S_ISDIR(mode)) return l;
  // A negative size is stored as 0, and anything above kSizeMax as kSizeMax, so the value fits the
  // 56-bit field.
  l.size_ = size < 0 ? 0 : quint64(size) > kSizeMax ? kSizeMax : quint64(size);
  l.mtimeSec_ = mtimeSec;
  return l;
}

ItemLook ItemLook::modifiedAt(qint64 mtimeSec) const {
  ItemLook l = *this;
  if (known_ && kind_ != (S_IFDIR >> 12)) l.mtimeSec_ = mtimeSec;
  return l;
}

}  // namespace platform
