#include "platform/ItemIdentity.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

ItemIdentity ItemIdentity::of(const struct statx& sx) {
  return {quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor)), quint64(sx.stx_ino)};
}

ItemIdentity identityOf(const QString& path, bool followLinks) {
  const QByteArray p = posix::itemPath(path);
  struct stat st;
  if ((followLinks ? ::stat(p.constData(), &st) : ::lstat(p.constData(), &st)) != 0) return {};
  return identityOfStat(st);
}

ItemIdentity identityOfFd(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  return identityOfStat(st);
}

ItemPlace placeOf(const QString& path) {
  const QString item = withoutFinalSlash(path);
  return {identityOf(parentPath(item), true), identityOf(item, false)};
}

}  // namespace platform
