/*
 * Turns stat and statx results, read by path or by descriptor, into device-and-inode identities,
 * and records an item's place as its folder's identity plus its own identity and look. Any failed
 * read gives an unknown identity, which never matches anything.
 */
#include "platform/ItemIdentity.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

ItemIdentity ItemIdentity::of(const struct statx& sx) {
  // statx splits the device into major and minor; makedev joins them into the same number stat
  // gives in st_dev, so an item read either way gets one identity.
  return of(quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor)), quint64(sx.stx_ino));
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
  ItemPlace place;
  // The folder is read with links followed, so a path through a linked folder names the folder
  // reached, while the item itself is read with lstat.
  place.folder = identityOf(parentPath(item), true);
  struct stat st;
  // When the item cannot be read, the place keeps its folder identity but an unknown item and
  // look, so known() is false.
  if (::lstat(posix::itemPath(item).constData(), &st) != 0) return place;
  place.item = identityOfStat(st);
  place.seen = ItemLook::of(st);
  return place;
}

}  // namespace platform
