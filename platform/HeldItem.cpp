#include "platform/HeldItem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Fd.h"
#include "platform/ItemIdentity.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {
// Whether the item read as `st` at `path` looks as `seen`, where its number
// cannot tell: its folder, held a moment, answers what the numbers do there.
bool asSeen(const QString& path, const ItemLook& seen, const struct stat& st) {
  const ItemLook look = ItemLook::of(st);
  if (seen.matches(look)) return true;
  const Fd folder(::open(posix::itemPath(parentPath(path)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  return folder.ok() && stillAsSeen(seen, look, folder.get(), identityOfStat(st), ItemUse::Change);
}
}  // namespace

HeldItem::HeldItem(const QString& path, const ItemIdentity& chosen, const ItemLook& seen) : path_(path) {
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
  if (S_ISLNK(st_.st_mode) || !chosen.matches(st_) || !asSeen(path, seen, st_)) {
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
