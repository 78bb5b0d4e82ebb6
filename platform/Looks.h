#pragma once
// Small looks at a name, for the ways around (FsWays.h) and the clean-up of
// what a killed run left (Leftovers.h): internal to platform/.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QByteArray>
#include <cerrno>

#include "platform/ItemIdentity.h"

namespace platform {

// The lstat of `name` in the folder `dir` (never through a link): 0 or errno.
inline int lookAt(int dir, const QByteArray& name, struct stat* st) {
  return ::fstatat(dir, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

// The same, asked of the file system itself, never answered by a cache (the
// kernel's, a FUSE server's kept attributes, NFS's): a name another program
// removed or replaced behind a mount shows as it is now. For a removal that
// rests on another name being there. 0 or errno.
inline int freshLookAt(int dir, const QByteArray& name, struct stat* st) {
  struct statx sx;
  *st = {};
  if (::statx(dir, name.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) != 0)
    return errno;
  st->st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  st->st_ino = ino_t(sx.stx_ino);
  st->st_mode = mode_t(sx.stx_mode);
  st->st_nlink = nlink_t(sx.stx_nlink);
  st->st_uid = sx.stx_uid;
  st->st_gid = sx.stx_gid;
  st->st_size = off_t(sx.stx_size);
  st->st_mtim = {time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)};
  st->st_ctim = {time_t(sx.stx_ctime.tv_sec), long(sx.stx_ctime.tv_nsec)};
  return 0;
}

// Whether `name` of `dir` holds an item and it bears the number of
// `expected`, by a plain look (lookAt: a cache may answer).
inline bool holdsAt(int dir, const QByteArray& name, const ItemIdentity& expected) {
  struct stat st;
  return lookAt(dir, name, &st) == 0 && expected.matches(st);
}

// What `name` of `dir` holds against the item `seen` (its lstat when it was
// seen), by a plain look (lookAt): 0 that item, of that kind (its lstat in
// *now), EAGAIN another, else why nothing could be looked at (ENOENT:
// nothing there).
inline int holdsSeenAt(int dir, const QByteArray& name, const struct stat& seen, struct stat* now = nullptr) {
  struct stat st;
  if (const int err = lookAt(dir, name, &st)) return err;
  if (now) *now = st;
  return sameItemAndKind(st, seen) ? 0 : EAGAIN;
}

// The same by a look no cache answers (freshLookAt): for a removal that
// rests on that name holding the item now.
inline int freshlyHoldsSeenAt(int dir, const QByteArray& name, const struct stat& seen, struct stat* now = nullptr) {
  struct stat st;
  if (const int err = freshLookAt(dir, name, &st)) return err;
  if (now) *now = st;
  return sameItemAndKind(st, seen) ? 0 : EAGAIN;
}

// A regular file with no bytes and one name: what an empty file of ours is.
inline bool emptyFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_size == 0 && st.st_nlink == 1; }

inline bool sameKind(const struct stat& a, const struct stat& b) {
  return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// Alike in all a file system keeps of an item rather than of a name: mode,
// size, owner, modification time. What two names of one item show where
// names own their numbers; no proof that they are one item.
inline bool alike(const struct stat& a, const struct stat& b) {
  return a.st_mode == b.st_mode && a.st_size == b.st_size && a.st_uid == b.st_uid && a.st_gid == b.st_gid &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace platform
