#include "platform/ItemDates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"

namespace platform {

QDateTime creationDate(const QString& path, bool resolveLinks) { return itemInfo(path, resolveLinks).created; }

QDateTime modificationDate(const QString& path, bool resolveLinks) {
  return itemInfo(path, resolveLinks).modified;
}

bool setModificationDate(const QString& path, const QDateTime& when, QString* error) {
  return setModificationDateAt(AT_FDCWD, posix::itemPath(path), when, error);
}

bool setModificationDateAt(int folderFd, const QByteArray& name, const QDateTime& when, QString* error) {
  if (!when.isValid()) {
    posix::setError(error, EINVAL);
    return false;
  }
  const qint64 ms = when.toMSecsSinceEpoch();
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  times[1].tv_nsec = (ms - qint64(times[1].tv_sec) * 1000) * 1000000;
  if (::utimensat(folderFd, name.constData(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    posix::setError(error, errno);
    return false;
  }
  return true;
}

bool setCreationDate(const QString& path, const QDateTime&, QString* error) {
  posix::setError(error, exists(path) ? ENOTSUP : ENOENT, "creation date");
  return false;
}

}  // namespace platform
