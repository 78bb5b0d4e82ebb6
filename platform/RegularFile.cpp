#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {

RegularFileRead failure(RegularFileRead::Status status, const QString& error, int code) {
  RegularFileRead r;
  r.status = status;
  r.error = error;
  r.errorCode = code;
  return r;
}

RegularFileRead tooLarge() {
  return failure(RegularFileRead::Status::TooLarge, QStringLiteral("File too large"), EFBIG);
}

RegularFileRead systemFailure(int err) {
  RegularFileRead r;
  posix::setError(&r.error, err);
  r.errorCode = err;
  return r;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes, RegularFileLinks links) {
  // O_NONBLOCK: opening a pipe with no writer must not hang; it does nothing
  // to the reads of a regular file.
  const int noFollow = links == RegularFileLinks::NoFollow ? O_NOFOLLOW : 0;
  const Fd fd(::open(encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | noFollow));
  if (fd.get() < 0) return systemFailure(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return systemFailure(errno);
  if (!S_ISREG(st.st_mode)) return failure(RegularFileRead::Status::Unreadable, QStringLiteral("Not a regular file"), EINVAL);
  if (st.st_size > maxBytes) return tooLarge();

  // The size read may be stale (the file may grow): the limit is checked on
  // what is actually read, one byte past it telling that there is more.
  QByteArray bytes;
  bytes.resize(qsizetype(std::min<qint64>(st.st_size, maxBytes) + 1));
  qint64 got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > maxBytes) return tooLarge();
      bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, std::max<qint64>(got * 2, 4096))));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemFailure(errno);
    if (n == 0) break;
    got += n;
  }
  if (got > maxBytes) return tooLarge();
  bytes.truncate(qsizetype(got));
  RegularFileRead r;
  r.status = RegularFileRead::Status::Read;
  r.bytes = std::move(bytes);
  return r;
}

}  // namespace platform
