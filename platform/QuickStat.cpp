/*
 * Turns one lstat, fstatat or fstat into the small QuickStat form; a failed call gives a default
 * QuickStat whose exists is false. Presence and link-target questions are answered by path or by
 * name inside an open folder descriptor.
 */
#include "platform/QuickStat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QuickStat quickStatFrom(const struct stat& st) {
  QuickStat q;
  q.exists = true;
  q.isFolder = S_ISDIR(st.st_mode);
  q.isLink = S_ISLNK(st.st_mode);
  q.isFile = S_ISREG(st.st_mode);
  // Only regular files count as locked: a folder or link without the owner-write bit never does.
  q.isLocked = q.isFile && !(st.st_mode & S_IWUSR);
  // The type bits are kept shifted right by 12 to fit a quint8, and look() shifts them back;
  // S_IFDIR (0040000) gives 4.
  q.typeBits = quint8((st.st_mode & S_IFMT) >> 12);
  q.size = qint64(st.st_size);
  q.mtimeSec = st.st_mtim.tv_sec;
  q.mtimeNsec = st.st_mtim.tv_nsec;
  q.itemId = ItemIdentity::of(st);
  return q;
}

QuickStat quickStat(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return {};
  return quickStatFrom(st);
}

QuickStat quickStatAt(int folderFd, const QByteArray& name, struct stat* full) {
  struct stat own;
  // The caller's stat is written directly when given, so the whole lstat comes without a second
  // call.
  struct stat& st = full ? *full : own;
  if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return quickStatFrom(st);
}

QuickStat quickStatOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  return quickStatFrom(st);
}

bool present(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) == 0) return true;
  // Any error but ENOENT or ENOTDIR, EACCES for one, counts as present, so a name that cannot be
  // looked at is never taken for free.
  return errno != ENOENT && errno != ENOTDIR;
}

bool presentAt(int folderFd, const QByteArray& name) {
  struct stat st;
  if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

int openFolderForLookups(const QByteArray& path) {
  // O_PATH is enough for the *at look-ups and opens nothing for reading.
  return ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

void closeFolder(int fd) {
  if (fd >= 0) ::close(fd);
}

bool targetExists(const QByteArray& path) {
  struct stat st;
  return ::stat(path.constData(), &st) == 0;
}

bool targetExistsAt(int folderFd, const QByteArray& name) {
  struct stat st;
  // Flags 0 follows links, unlike presentAt: a broken link is present, yet its target does not
  // exist.
  return ::fstatat(folderFd, name.constData(), &st, 0) == 0;
}

}  // namespace platform
