/*
 * Reads at most maxBytes of a regular file. The file is opened without following a final link,
 * then fstat on that same descriptor refuses anything but a regular file. Reading goes until the
 * buffer is full or the file ends, and any failure returns its errno through fail.
 */
#include "platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PosixSupport.h"

namespace platform {

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, int* error) {
  const auto fail = [error](int err) {
    if (error) *error = err;
    return std::nullopt;
  };
  // O_NONBLOCK keeps a FIFO from blocking the open while it waits for a writer; O_NOFOLLOW makes a
  // link fail with ELOOP.
  const int fd = ::open(posix::itemPath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(errno);
  struct stat st;
  const bool statOk = ::fstat(fd, &st) == 0;
  if (!statOk || !S_ISREG(st.st_mode)) {
    const int err = statOk ? EINVAL : errno;
    ::close(fd);
    return fail(err);
  }
  // With maxBytes 4096 and a 100-byte file, the buffer holds 100 bytes; growth after fstat is not
  // read.
  QByteArray out(qsizetype(std::min<qint64>(maxBytes, std::max<qint64>(st.st_size, 0))), Qt::Uninitialized);
  qsizetype done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, size_t(out.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return fail(err);
    }
    if (n == 0) break;
    done += n;
  }
  ::close(fd);
  // A file that shrank after fstat keeps only the bytes actually read.
  out.truncate(done);
  return out;
}

}  // namespace platform
