#include "platform/ItemDates.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/Fd.h"
#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"
#include "platform/Seams.h"

namespace platform {

QDateTime creationDate(const QString& path, bool resolveLinks) { return itemInfo(path, resolveLinks).created; }

QDateTime modificationDate(const QString& path, bool resolveLinks) {
  return itemInfo(path, resolveLinks).modified;
}

namespace {
// The times for utimensat: milliseconds kept, the access date given back as
// it was read (`accessed`) rather than left out: some file systems (FUSE ones
// on libfuse 2, bindfs) change neither date unless both are given.
void timesOf(const QDateTime& when, const timespec& accessed, struct timespec times[2]) {
  const qint64 ms = when.toMSecsSinceEpoch();
  times[0] = accessed;
  times[1].tv_sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  times[1].tv_nsec = (ms - qint64(times[1].tv_sec) * 1000) * 1000000;
}

bool validDate(const QDateTime& when, QString* error) {
  if (when.isValid()) return true;
  posix::setError(error, EINVAL);
  return false;
}

bool failed(QString* error) {
  posix::setError(error, errno);
  return false;
}

// Dates the item an O_PATH descriptor `fd` stands for (`name`: its name, for the test seam).
bool dateThrough(int fd, const QByteArray& name, const struct timespec times[2], QString* error) {
  if (const Seams::FinalStepHook& hook = Seams::finalStepHook()) hook(name);
  if (::utimensat(fd, "", times, AT_EMPTY_PATH) == 0) return true;
  if (errno != EINVAL) return failed(error);
  // A kernel without empty paths here: the descriptor's /proc entry leads to the item itself.
  const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
  return ::utimensat(AT_FDCWD, proc.constData(), times, 0) == 0 || failed(error);
}
}  // namespace

bool setModificationDateAt(int folderFd, const QByteArray& name, const ItemIdentity& expected, const QDateTime& when,
                           QString* error) {
  if (!validDate(when, error)) return false;
  const Fd fd(::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return failed(error);
  if (!expected.matches(st)) {
    posix::setError(error, ESTALE);
    return false;
  }
  struct timespec times[2];
  timesOf(when, st.st_atim, times);
  return dateThrough(fd.get(), name, times, error);
}

bool setModificationDateOf(const HeldEntry& item, const QDateTime& when, QString* error) {
  if (!validDate(when, error)) return false;
  if (!item.ok()) {
    posix::setError(error, EBADF);
    return false;
  }
  struct timespec times[2];
  timesOf(when, item.openedAccess(), times);
  return dateThrough(item.fd(), item.name(), times, error);
}

}  // namespace platform
