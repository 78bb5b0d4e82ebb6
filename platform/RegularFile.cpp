#include "platform/RegularFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Fd.h"
#include "platform/FolderEntries.h"
#include "platform/NameCodec.h"
#include "platform/Leftovers.h"
#include "platform/NewItems.h"
#include "platform/PosixSupport.h"
#include "platform/Seams.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"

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

// All of the content, flushed.
int writeAll(int fd, const QByteArray& content) {
  if (const int err = posix::writeAll(fd, content)) return err;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// A new file in the folder holding `content`, flushed: unnamed where the file
// system can (nothing is left by a kill), else under a temporary name of this
// process (*temporary). `prepare` runs on it before the content is written.
template <class Prepare>
int writeNewFile(int folderFd, const QByteArray& content, mode_t mode, QByteArray* temporary, Prepare prepare) {
  const int fd = openNewFileAt(folderFd, mode, kRewriteKind, temporary);
  if (fd < 0) return fd;
  prepare(fd);
  const int err = writeAll(fd, content);
  if (err != 0) {
    const ItemIdentity made = identityOfFd(fd);
    ::close(fd);
    unlinkIfMadeAt(folderFd, *temporary, made);
    return -err;
  }
  return fd;
}

}  // namespace

FileState fileStateOf(const struct stat& st) {
  FileState s;
  s.item = identityOfStat(st);
  s.mode = st.st_mode;
  s.owner = st.st_uid;
  s.group = st.st_gid;
  s.size = st.st_size;
  s.changed = st.st_ctim;
  return s;
}

bool FileState::sameAs(const struct stat& st) const {
  return item.matches(st) && S_ISREG(st.st_mode) && st.st_size == size && st.st_ctim.tv_sec == changed.tv_sec &&
         st.st_ctim.tv_nsec == changed.tv_nsec;
}

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes, RegularFileLinks links, RegularFileHead head) {
  return readRegularFileAt(AT_FDCWD, encodeName(path), maxBytes, links, head);
}

RegularFileRead readRegularFileAt(int folderFd, const QByteArray& name, qint64 maxBytes, RegularFileLinks links,
                                  RegularFileHead head) {
  // O_NONBLOCK: opening a pipe with no writer must not hang; it does nothing
  // to the reads of a regular file.
  const int noFollow = links == RegularFileLinks::NoFollow ? O_NOFOLLOW : 0;
  // Looked at before it is opened: opening some devices acts on them.
  struct stat st {};
  if (::fstatat(folderFd, name.constData(), &st, noFollow ? AT_SYMLINK_NOFOLLOW : 0) != 0) return systemFailure(errno);
  if (S_ISLNK(st.st_mode)) return systemFailure(ELOOP);
  if (!S_ISREG(st.st_mode)) return failure(RegularFileRead::Status::Unreadable, QStringLiteral("Not a regular file"), EINVAL);
  detail::atStep(detail::Step::RegularFileOpen, folderFd, name);
  const Fd fd(::openat(folderFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | noFollow));
  if (fd.get() < 0) return systemFailure(errno);
  // What was opened is checked, not what was looked at: another item may have come meanwhile.
  if (::fstat(fd.get(), &st) != 0) return systemFailure(errno);
  if (!S_ISREG(st.st_mode)) return failure(RegularFileRead::Status::Unreadable, QStringLiteral("Not a regular file"), EINVAL);
  const bool keep = head == RegularFileHead::Keep;
  if (st.st_size > maxBytes && !keep) return tooLarge();

  // The size read may be stale (the file may grow): the limit is checked on
  // what is actually read, one byte past it telling that there is more.
  QByteArray bytes;
  bytes.resize(qsizetype(std::min<qint64>(st.st_size, maxBytes) + 1));
  qint64 got = 0;
  const auto stopped = [&](RegularFileRead r) {
    if (keep) {
      bytes.truncate(qsizetype(std::min(got, maxBytes)));
      r.bytes = std::move(bytes);
      r.state = fileStateOf(st);
    }
    return r;
  };
  for (;;) {
    if (got == bytes.size()) {
      if (got > maxBytes) return stopped(tooLarge());
      bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, std::max<qint64>(got * 2, 4096))));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return stopped(systemFailure(errno));
    if (n == 0) break;
    got += n;
  }
  if (got > maxBytes) return stopped(tooLarge());
  bytes.truncate(qsizetype(got));
  RegularFileRead r;
  r.status = RegularFileRead::Status::Read;
  r.bytes = std::move(bytes);
  r.state = fileStateOf(st);
  return r;
}

int createRegularFileAt(int folderFd, const QByteArray& name, const QByteArray& content, mode_t mode) {
  QByteArray temporary;
  const int fd = writeNewFile(folderFd, content, mode, &temporary, [](int) {});
  if (fd < 0) return -fd;
  const int err = nameNewFileAt(fd, folderFd, temporary, name);
  ::close(fd);
  return err;
}

int rewriteRegularFileAt(int folderFd, const QByteArray& name, const FileState& read, const QByteArray& content,
                         QByteArray* left) {
  // The new file takes the old one's place through the folder: only a file
  // the user may write is replaced so, as a write in place would be.
  if (::faccessat(folderFd, name.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return errno;
  QByteArray temporary;
  const int fd = writeNewFile(folderFd, content, read.mode & 07777, &temporary, [&read](int f) {
    // The owner first: a change of owner clears the set-id bits the mode then restores.
    struct stat st;
    if (::fstat(f, &st) == 0 && (st.st_uid != read.owner || st.st_gid != read.group))
      (void)::fchown(f, read.owner, read.group);
    ::fchmod(f, read.mode & 07777);
  });
  if (fd < 0) return -fd;
  const ItemIdentity written = identityOfFd(fd);
  int err = 0;
  if (temporary.isEmpty())
    temporary = makeUnderTemporaryName(
        kRewriteKind, [&](const QByteArray& n) { return linkUnnamedAt(fd, folderFd, n); }, &err);
  ::close(fd);
  if (temporary.isEmpty()) return err;

  struct stat st;
  if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !read.sameAs(st)) {
    unlinkIfMadeAt(folderFd, temporary, written);
    return ESTALE;
  }
  if (const Seams::FinalStepHook& hook = Seams::finalStepHook()) hook(name);
  // Only the very file read makes way for the new one: another item found
  // under its name meanwhile stays.
  err = takePlaceAt(folderFd, name, temporary, written, st, left);
  return err == EAGAIN ? ESTALE : err;
}

QStringList removeAbandonedRewritesAt(int folderFd, const QString& folderPath) {
  const auto abandoned = [](QByteArrayView n) { return isAbandonedTemporary(n, kRewriteKind); };
  for (const FolderEntry& e : folderEntries(folderFd, abandoned)) {
    struct stat st;
    if (::fstatat(folderFd, e.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(folderFd, e.name.constData(), 0);
  }
  return clearLeftoversAt(folderFd, folderPath);
}

}  // namespace platform
