#include "platform/Copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/Delete.h"
#include "platform/Listing.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {
bool copyFile(const QByteArray& from, const QByteArray& to, const struct stat& st, QString* error) {
  const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) {
    posix::setError(error, errno, decodeName(from));
    return false;
  }
  const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    posix::setError(error, errno, decodeName(to));
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      posix::setError(error, errno, decodeName(from));
      ok = false;
      break;
    }
    if (n == 0) break;
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(out, buf + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        posix::setError(error, errno, decodeName(to));
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  if (ok) {
    ::fchmod(out, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
  }
  if (::close(out) != 0 && ok) {
    posix::setError(error, errno, decodeName(to));
    ok = false;
  }
  if (!ok) ::unlink(to.constData());
  return ok;
}

// madeFolder is set once `to` was created as a folder by this call.
bool copyRec(const QByteArray& from, const QByteArray& to, QString* error, bool* madeFolder = nullptr) {
  struct stat st;
  if (!posix::lstatPath(from, st)) {
    posix::setError(error, errno, decodeName(from));
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(from.constData(), target.data(), target.size());
    if (n < 0) {
      posix::setError(error, errno, decodeName(from));
      return false;
    }
    target.truncate(n);
    if (::symlink(target.constData(), to.constData()) != 0) {
      posix::setError(error, errno, decodeName(to));
      return false;
    }
    return true;
  }
  if (S_ISREG(st.st_mode)) return copyFile(from, to, st, error);
  if (!S_ISDIR(st.st_mode)) {
    posix::setError(error, ENOTSUP, decodeName(from));
    return false;
  }
  const Listing list = listChildren(decodeName(from));
  if (!list.ok) {
    posix::setError(error, list.error, decodeName(from));
    return false;
  }
  if (::mkdir(to.constData(), 0700) != 0) {
    posix::setError(error, errno, decodeName(to));
    return false;
  }
  if (madeFolder) *madeFolder = true;
  for (const ChildEntry& e : list.entries) {
    const QByteArray name = encodeName(e.name);
    if (!copyRec(from + '/' + name, to + '/' + name, error)) return false;
  }
  ::chmod(to.constData(), st.st_mode & 07777);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW);
  return true;
}

QByteArray canonicalOf(const QByteArray& p) {
  char* r = ::realpath(p.constData(), nullptr);
  if (!r) return {};
  QByteArray out(r);
  std::free(r);
  return out;
}
}  // namespace

bool copyItem(const QString& from, const QString& to, QString* error) {
  const QByteArray f = posix::itemPath(from);
  const QByteArray t = posix::itemPath(to);
  struct stat src, dst;
  if (!posix::lstatPath(f, src)) {
    posix::setError(error, errno, from);
    return false;
  }
  if (posix::lstatPath(t, dst) || errno != ENOENT) {
    posix::setError(error, EEXIST, to);
    return false;
  }
  // Inside the source: the destination's folder, resolved, is the source or below it.
  if (S_ISDIR(src.st_mode)) {
    const QByteArray s = canonicalOf(f);
    const QByteArray destFolder = canonicalOf(encodeName(parentPath(to)));
    if (destFolder.isEmpty()) {
      posix::setError(error, ENOENT, parentPath(to));
      return false;
    }
    if (s.isEmpty() || s == "/" || destFolder == s || destFolder.startsWith(s + '/')) {
      posix::setError(error, EINVAL, "destination inside the source");
      return false;
    }
  }
  bool madeFolder = false;
  if (copyRec(f, t, error, &madeFolder)) return true;
  // A folder copy that failed part-way: remove what it made (all of it is
  // ours, the destination did not exist). A failed file copy cleans itself.
  if (madeFolder) deleteTree(to);
  return false;
}

}  // namespace platform
