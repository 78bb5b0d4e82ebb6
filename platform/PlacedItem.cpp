#include "platform/PlacedItem.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"

namespace platform {

bool PlacedItem::open(const QString& path, const ItemPlace& place) {
  ok_ = false;
  const QString item = withoutFinalSlash(path);
  name_ = encodeName(itemName(item));
  if (!place.known() || item.isEmpty() || name_.isEmpty()) {
    errorCode_ = ESTALE;
    return false;
  }
  if (!folder_.open(parentPath(item), place.folder)) {
    errorCode_ = folder_.errorCode();
    return false;
  }
  if (::fstatat(folder_.fd(), name_.constData(), &st_, AT_SYMLINK_NOFOLLOW) != 0) {
    errorCode_ = errno;
    return false;
  }
  if (quint64(st_.st_dev) != place.item.device || quint64(st_.st_ino) != place.item.inode) {
    errorCode_ = ESTALE;
    return false;
  }
  errorCode_ = 0;
  ok_ = true;
  return true;
}

}  // namespace platform
