/*
 * Identifies an item together with the mount it was reached through, using statx. Two marks on the
 * same device can then still be told apart when their mount IDs differ.
 */
#include "platform/MountMark.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

bool MountMark::sameMount(const MountMark& other) const {
  // Mount IDs are compared only when both marks have one. Otherwise the device number stands in,
  // and it cannot tell two mounts of one device apart.
  if (hasMountId && other.hasMountId) return mountId == other.mountId;
  return item.sameDevice(other.item);
}

bool MountMark::sameItem(const MountMark& other) const {
  return item.matches(other.item) && sameMount(other);
}

namespace {
bool markOf(int dirFd, const char* name, int flags, MountMark& mark) {
  struct statx sx;
  if (::statx(dirFd, name, flags | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_MNT_ID, &sx) != 0)
    return false;
  mark.item = ItemIdentity::of(sx);
  mark.hasMountId = (sx.stx_mask & STATX_MNT_ID) != 0;
  mark.mountId = mark.hasMountId ? sx.stx_mnt_id : 0;
  return true;
}
}  // namespace

bool mountMarkOf(int fd, MountMark& mark) { return markOf(fd, "", AT_EMPTY_PATH, mark); }

bool mountMarkAt(int dirFd, const char* name, MountMark& mark) {
  return markOf(dirFd, name, AT_SYMLINK_NOFOLLOW, mark);
}

}  // namespace platform
