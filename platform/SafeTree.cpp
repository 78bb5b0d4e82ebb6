#include "platform/SafeTree.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

SafeTree::SafeTree(const QString& top) {
  top_ = withoutFinalSlash(top);
  // The top's folder is taken as named, once: later calls never look it up again.
  topParentFd_ = ::open(encodeName(parentPath(top_)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (topParentFd_ >= 0 && !mountMarkOf(topParentFd_, fileSystem_)) {
    ::close(topParentFd_);
    topParentFd_ = -1;
  }
  if (topParentFd_ < 0) topParentError_ = errno;
}

SafeTree::~SafeTree() {
  forget();
  if (topParentFd_ >= 0) ::close(topParentFd_);
}

void SafeTree::forget() const {
  if (keptFd_ >= 0) ::close(keptFd_);
  keptFd_ = -1;
  keptFolder_.clear();
}

bool SafeTree::checked(int fd, bool isTop) const {
  MountMark mark;
  int err = 0;
  if (!mountMarkOf(fd, mark)) err = errno;
  else if (!mark.sameMount(fileSystem_)) err = EXDEV;
  else if (isTop && topSeen_ && !mark.sameItem(topMark_)) err = ESTALE;  // another top swapped in
  if (err) {
    ::close(fd);
    errno = err;
    return false;
  }
  if (isTop && !topSeen_) {
    topMark_ = mark;
    topSeen_ = true;
  }
  return true;
}

int SafeTree::folderOf(const QString& path, QByteArray* name) const {
  QStringList below;  // the names from the top's own name down to the item
  if (path == top_) {
    below << itemName(top_);
  } else if (path.startsWith(top_) && path.size() > top_.size() + 1 &&
             (top_.endsWith(u'/') || path.at(top_.size()) == u'/')) {
    below << itemName(top_);
    below += path.mid(top_.size() + (top_.endsWith(u'/') ? 0 : 1)).split(u'/');
  } else {
    errno = EINVAL;
    return -1;
  }
  for (const QString& n : below)
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..") || n.contains(u'/')) {
      errno = EINVAL;
      return -1;
    }
  if (topParentFd_ < 0) {
    errno = topParentError_;
    return -1;
  }
  *name = encodeName(below.last());
  below.removeLast();
  if (below.isEmpty()) return topParentFd_;
  const QString folder = parentPath(path);
  if (keptFd_ >= 0 && keptFolder_ == folder) return keptFd_;
  forget();
  // Below the top's folder, never through a link nor onto another file system.
  int fd = topParentFd_;
  for (qsizetype i = 0; i < below.size(); ++i) {
    const int next = ::openat(fd, encodeName(below.at(i)).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const bool ok = next >= 0 && checked(next, i == 0);
    const int err = errno;
    if (fd != topParentFd_) ::close(fd);
    if (!ok) {
      errno = err;
      return -1;
    }
    fd = next;
  }
  keptFd_ = fd;
  keptFolder_ = folder;
  return fd;
}

bool SafeTree::lstat(const QString& path, struct stat& st) const {
  QByteArray name;
  const int fd = folderOf(path, &name);
  return fd >= 0 && ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool SafeTree::exists(const QString& path) const {
  struct stat st;
  if (lstat(path, st)) return true;
  // Only "no such entry" says it is gone: an item that cannot be reached may still be there.
  return errno != ENOENT;
}

Listing SafeTree::list(const QString& folder) const {
  QByteArray name;
  const int parent = folderOf(folder, &name);
  int fd = parent < 0 ? -1 : ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && !checked(fd, parent == topParentFd_)) fd = -1;
  if (fd < 0) {
    Listing out;
    out.error = errno;
    return out;
  }
  return listChildrenAt(fd);
}

bool SafeTree::remove(const QString& path) const {
  QByteArray name;
  const int fd = folderOf(path, &name);
  struct stat st;
  if (fd < 0 || ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  const bool folder = S_ISDIR(st.st_mode);
  if (::unlinkat(fd, name.constData(), folder ? AT_REMOVEDIR : 0) != 0) return false;
  // The kept descriptor may be the folder just removed.
  if (folder) forget();
  return true;
}

}  // namespace platform
