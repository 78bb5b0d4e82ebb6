#include "platform/HeldItem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ItemIdentity.h"
#include "platform/PosixSupport.h"

namespace platform {

HeldItem::HeldItem(const QString& path, const ItemIdentity& chosen) : path_(path) {
  const int fd = ::openat(AT_FDCWD, posix::itemPath(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    posix::setError(&error_, errno, path);
    return;
  }
  if (::fstat(fd, &st_) != 0) {
    posix::setError(&error_, errno, path);
    ::close(fd);
    return;
  }
  if (S_ISLNK(st_.st_mode) || !chosen.matches(st_)) {
    error_ = path + QStringLiteral(": not the item chosen any more (replaced since)");
    ::close(fd);
    return;
  }
  fd_ = fd;
}

HeldItem::~HeldItem() {
  if (fd_ >= 0) ::close(fd_);
}

QByteArray HeldItem::procPath() const { return "/proc/self/fd/" + QByteArray::number(fd_); }

}  // namespace platform
