#pragma once
// Small looks at a name, for the ways around (FsWays.h) and the clean-up of
// what a killed run left (Leftovers.h): internal to platform/.

#include <fcntl.h>
#include <sys/stat.h>

#include <QByteArray>
#include <cerrno>

namespace platform {

// The lstat of `name` in the folder `dir` (never through a link): 0 or errno.
inline int lookAt(int dir, const QByteArray& name, struct stat* st) {
  return ::fstatat(dir, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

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
