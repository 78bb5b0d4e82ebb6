#include "platform/MountMark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

bool MountMark::sameMount(const MountMark& other) const {
  if (hasMountId && other.hasMountId) return mountId == other.mountId;
  return device == other.device;
}

bool MountMark::sameItem(const MountMark& other) const {
  return inode == other.inode && device == other.device && sameMount(other);
}

namespace {
bool markOf(int dirFd, const char* name, int flags, MountMark& mark) {
  struct statx sx;
  if (::statx(dirFd, name, flags | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_MNT_ID, &sx) != 0)
    return false;
  mark.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  mark.inode = sx.stx_ino;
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
