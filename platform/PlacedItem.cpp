#include "platform/PlacedItem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileSystemFacts.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"

namespace platform {

bool stillAsSeen(const ItemLook& seen, const ItemLook& look, int folderFd, const ItemIdentity& found, ItemUse use) {
  // Asked only when they differ: an item unchanged needs no probe.
  if (seen.matches(look)) return true;
  switch (numberingOf(folderFd, found, use == ItemUse::Change)) {
    case Numbering::FollowItems: return true;
    case Numbering::OwnedByNames: return false;
    case Numbering::Unknown: return use == ItemUse::Read;
  }
  return false;
}

bool placeHoldsNow(const ItemPlace& place, const ItemIdentity& folderFound, const ItemIdentity& found,
                   const ItemLook& look, int folderFd, ItemUse use) {
  return place.holds(folderFound, found) && stillAsSeen(place.seen, look, folderFd, found, use);
}

bool PlacedItem::open(const QString& path, const ItemPlace& place, ItemUse use) {
  ok_ = false;
  const QString item = withoutFinalSlash(path);
  name_ = encodeName(itemName(item));
  if (!place.known() || item.isEmpty() || name_.isEmpty()) {
    errorCode_ = ESTALE;
    return false;
  }
  // Never the whole system, nor a folder named through "." or "..": the one
  // refusal every command given such an item meets.
  if (name_ == "/" || name_ == "." || name_ == "..") {
    errorCode_ = EPERM;
    return false;
  }
  // Rows of one folder share it: the folder held already, when it is the
  // one this place was taken in, is not looked up again by its path.
  const QString dossier = parentPath(item);
  const bool tenu = folder_.ok() && folder_.path() == dossier && place.folder.matches(folder_.identity());
  if (!tenu && !folder_.open(dossier, place.folder)) {
    errorCode_ = folder_.errorCode();
    return false;
  }
  if (::fstatat(folder_.fd(), name_.constData(), &st_, AT_SYMLINK_NOFOLLOW) != 0) {
    errorCode_ = errno;
    return false;
  }
  if (!placeHoldsNow(place, folder_.identity(), identityOfStat(st_), ItemLook::of(st_), folder_.fd(), use)) {
    errorCode_ = ESTALE;
    return false;
  }
  errorCode_ = 0;
  ok_ = true;
  return true;
}

bool PlacedItem::leadsToFolder() const {
  if (!ok_) return false;
  if (!S_ISLNK(st_.st_mode)) return S_ISDIR(st_.st_mode);
  struct stat target;
  return ::fstatat(folder_.fd(), name_.constData(), &target, 0) == 0 && S_ISDIR(target.st_mode);
}

int PlacedItem::openForReading() const {
  if (!ok_) {
    errno = errorCode_ ? errorCode_ : EBADF;
    return -1;
  }
  const bool link = S_ISLNK(st_.st_mode);
  // A pipe or a device is refused before it is opened: opening some acts on them.
  struct stat target = st_;
  if (link && ::fstatat(folder_.fd(), name_.constData(), &target, 0) != 0) return -1;
  if (!S_ISREG(target.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  const int fd = ::openat(folder_.fd(), name_.constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (link ? 0 : O_NOFOLLOW));
  if (fd < 0) return -1;
  // What was opened is still what was checked: the file itself, or for a
  // link, the same link (looked at again) and the target seen through it.
  struct stat opened, again;
  bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && sameItemAndKind(opened, target);
  if (same && link)
    same = ::fstatat(folder_.fd(), name_.constData(), &again, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameItemAndKind(again, st_);
  if (!same) {
    ::close(fd);
    errno = ESTALE;
    return -1;
  }
  return fd;
}

}  // namespace platform
