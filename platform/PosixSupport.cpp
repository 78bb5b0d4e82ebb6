/*
 * Small helpers for the POSIX calls: an error text from strerror, a path's bytes without final
 * "/", lstat as bool, a time converted to QDateTime, and a write loop.
 */
#include "platform/PosixSupport.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/NameCodec.h"
#include "platform/PathText.h"

namespace platform::posix {

void setError(QString* error, int err, const QString& what) {
  if (!error) return;
  const QString text = QString::fromLocal8Bit(std::strerror(err));
  *error = what.isEmpty() ? text : what + ": " + text;
}

QByteArray itemPath(const QString& path) { return encodeName(withoutFinalSlash(path)); }

bool lstatPath(const QByteArray& path, struct stat& st) { return ::lstat(path.constData(), &st) == 0; }

QDateTime fromTimespec(qint64 sec, qint64 nsec) {
  // Nanoseconds are truncated to whole milliseconds: sec 2 with nsec 1999999 gives 2001 ms.
  return QDateTime::fromMSecsSinceEpoch(sec * 1000 + nsec / 1000000);
}

int writeAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes while bytes remain is reported as EIO, so the loop cannot spin.
    if (n <= 0) return n < 0 ? errno : EIO;
    p += n;
    left -= n;
  }
  return 0;
}

}  // namespace platform::posix
