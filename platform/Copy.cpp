#include "platform/Copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Delete.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/Rename.h"

namespace platform {

namespace {
constexpr size_t kCopyChunk = size_t(8) << 20;  // between two looks at the stop token

// Closes a descriptor at the end of its scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Closes now and reports the close's own failure (a delayed write error).
  int close() {
    const int r = fd_ >= 0 ? ::close(fd_) : 0;
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Copies a tree from descriptors: every item below the top is reached from
// its folder by name, never through a link. Folder permissions and dates are
// set once the whole copy is in place, so a folder copied read-only never
// stops the removal of a failed copy.
class TreeCopier {
 public:
  explicit TreeCopier(const std::atomic<bool>* stop) : stop_(stop) {}

  int error() const { return error_; }
  const QByteArray& where() const { return where_; }

  // True (with ECANCELED) once a stop is asked.
  bool stopped() {
    if (!stop_ || !stop_->load(std::memory_order_relaxed)) return false;
    fail(ECANCELED, {});
    return true;
  }

  // Contents, permissions and dates of an open regular file into `out`.
  bool copyFile(int in, const struct stat& st, int out, const QByteArray& rel) {
    if (!copyData(in, out, rel)) return false;
    ::fchmod(out, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    return true;
  }

  // Everything in the source folder `src` (taken over and closed) into `dst`.
  bool copyFolder(int src, int dst, const QByteArray& rel) {
    DIR* dir = ::fdopendir(src);
    if (!dir) {
      ::close(src);
      return fail(errno, rel);
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
    const int from = ::dirfd(dir);
    for (;;) {
      errno = 0;
      const struct dirent* e = ::readdir(dir);
      if (!e) return errno == 0 || fail(errno, rel);
      const char* name = e->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      if (stopped()) return false;
      const QByteArray childRel = rel.isEmpty() ? QByteArray(name) : rel + '/' + name;
      unsigned char type = e->d_type;
      if (type == DT_UNKNOWN) {
        struct stat st;
        if (::fstatat(from, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno, childRel);
        type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
      }
      bool ok;
      switch (type) {
        case DT_REG: ok = copyFileAt(from, name, dst, childRel); break;
        case DT_LNK: ok = copyLinkAt(from, name, dst, name, childRel); break;
        case DT_DIR: ok = copyFolderAt(from, name, dst, childRel); break;
        default: ok = fail(ENOTSUP, childRel); break;  // pipes, sockets, devices
      }
      if (!ok) return false;
    }
  }

  bool copyLinkAt(int srcDir, const char* name, int dstDir, const char* dstName, const QByteArray& rel) {
    char target[PATH_MAX + 1];
    const ssize_t n = ::readlinkat(srcDir, name, target, PATH_MAX);
    if (n < 0) return fail(errno, rel);
    target[n] = '\0';
    return ::symlinkat(target, dstDir, dstName) == 0 || fail(errno, rel);
  }

  // Permissions and dates of the folders below the top, deepest first.
  void finishFolders(int top) const {
    for (const PendingFolder& f : pending_) {
      ::fchmodat(top, f.rel.constData(), f.mode, 0);
      ::utimensat(top, f.rel.constData(), f.times, AT_SYMLINK_NOFOLLOW);
    }
  }

  bool fail(int err, const QByteArray& rel) {
    error_ = err;
    where_ = rel;
    return false;
  }

 private:
  struct PendingFolder {
    QByteArray rel;
    mode_t mode;
    struct timespec times[2];
  };
  enum class Transfer { CopyRange, SendFile, ReadWrite };

  bool copyFileAt(int srcDir, const char* name, int dstDir, const QByteArray& rel) {
    Fd in(::openat(srcDir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (!in.ok() || ::fstat(in.get(), &st) != 0) return fail(errno, rel);
    if (!S_ISREG(st.st_mode)) return fail(ENOTSUP, rel);
    Fd out(::openat(dstDir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out.ok()) return fail(errno, rel);
    if (!copyFile(in.get(), st, out.get(), rel)) return false;
    const int err = out.close();
    return err == 0 || fail(err, rel);
  }

  bool copyFolderAt(int srcDir, const char* name, int dstDir, const QByteArray& rel) {
    const int src = ::openat(srcDir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (src < 0 || ::fstat(src, &st) != 0) {
      const int err = errno;
      if (src >= 0) ::close(src);
      return fail(err, rel);
    }
    if (::mkdirat(dstDir, name, 0700) != 0) {
      const int err = errno;
      ::close(src);
      return fail(err, rel);
    }
    const Fd dst(::openat(dstDir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dst.ok()) {
      const int err = errno;
      ::close(src);
      return fail(err, rel);
    }
    if (!copyFolder(src, dst.get(), rel)) return false;
    pending_.push_back({rel, mode_t(st.st_mode & 07777), {st.st_atim, st.st_mtim}});
    return true;
  }

  bool copyData(int in, int out, const QByteArray& rel) {
    qint64 copied = 0;
    for (;;) {
      if (stopped()) return false;
      ssize_t n;
      if (transfer_ == Transfer::CopyRange) {
        n = ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
        if (n < 0 && copied == 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
          transfer_ = Transfer::SendFile;
          continue;
        }
      } else if (transfer_ == Transfer::SendFile) {
        n = ::sendfile(out, in, nullptr, kCopyChunk);
        if (n < 0 && copied == 0 && (errno == EINVAL || errno == ENOSYS)) {
          transfer_ = Transfer::ReadWrite;
          continue;
        }
      } else {
        n = readWrite(in, out);
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return fail(errno, rel);
      if (n == 0) return true;
      copied += n;
    }
  }

  ssize_t readWrite(int in, int out) {
    constexpr size_t size = size_t(1) << 17;
    if (!buffer_) buffer_.reset(new char[size]);
    const ssize_t n = ::read(in, buffer_.get(), size);
    for (ssize_t done = 0; n > 0 && done < n;) {
      const ssize_t w = ::write(out, buffer_.get() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return -1;
      done += w;
    }
    return n;
  }

  const std::atomic<bool>* stop_;
  Transfer transfer_ = Transfer::CopyRange;
  std::unique_ptr<char[]> buffer_;
  std::vector<PendingFolder> pending_;  // in the order finished: deepest first
  int error_ = 0;
  QByteArray where_;
};

QByteArray canonicalOf(const QByteArray& p) {
  char* r = ::realpath(p.constData(), nullptr);
  if (!r) return {};
  QByteArray out(r);
  std::free(r);
  return out;
}

QByteArray temporaryName() {
  return ".bm-copy-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Makes the top of the copy under a free temporary name in `folder`; `make`
// answers 0 or errno for one name. Empty with *err set when it failed.
template <class Make>
QByteArray makeTemporary(Make make, int* err) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const QByteArray name = temporaryName();
    *err = make(name.constData());
    if (*err == 0) return name;
    if (*err != EEXIST) break;
  }
  return {};
}
}  // namespace

bool copyItem(const QString& from, const QString& to, QString* error, const std::atomic<bool>* stop) {
  const QByteArray f = posix::itemPath(from);
  const QString name = itemName(to);
  if (name.isEmpty() || name == "/" || name == "." || name == ".." || to.isEmpty()) {
    posix::setError(error, EINVAL, to);
    return false;
  }
  struct stat src;
  if (!posix::lstatPath(f, src)) {
    posix::setError(error, errno, from);
    return false;
  }
  const QString folder = parentPath(to);
  const Fd dstDir(::open(encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dstDir.ok()) {
    posix::setError(error, errno, folder);
    return false;
  }
  struct stat dst;
  if (::fstatat(dstDir.get(), encodeName(name).constData(), &dst, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    posix::setError(error, EEXIST, to);
    return false;
  }
  // Inside the source: the destination's folder, resolved, is the source or below it.
  if (S_ISDIR(src.st_mode)) {
    const QByteArray s = canonicalOf(f);
    const QByteArray destFolder = canonicalOf(encodeName(folder));
    if (s.isEmpty() || destFolder.isEmpty() || s == "/" || destFolder == s || destFolder.startsWith(s + '/')) {
      posix::setError(error, EINVAL, QStringLiteral("destination inside the source"));
      return false;
    }
  }

  TreeCopier copier(stop);
  int err = 0;
  QByteArray tmp;
  Fd topFolder;
  bool ok = false;
  if (S_ISREG(src.st_mode)) {
    Fd in(::open(f.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (!in.ok() || ::fstat(in.get(), &st) != 0) {
      posix::setError(error, errno, from);
      return false;
    }
    Fd out;
    tmp = makeTemporary(
        [&](const char* n) {
          out.reset(::openat(dstDir.get(), n, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
          return out.ok() ? 0 : errno;
        },
        &err);
    if (tmp.isEmpty()) {
      posix::setError(error, err, folder);
      return false;
    }
    ok = S_ISREG(st.st_mode) ? copier.copyFile(in.get(), st, out.get(), {}) : copier.fail(ENOTSUP, {});
    if (ok && (err = out.close()) != 0) ok = copier.fail(err, {});
  } else if (S_ISLNK(src.st_mode)) {
    const Fd srcDir(::open(encodeName(parentPath(from)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QByteArray srcName = encodeName(itemName(from));
    tmp = makeTemporary([&](const char* n) { return copier.copyLinkAt(srcDir.get(), srcName.constData(), dstDir.get(), n, {}) ? 0 : copier.error(); }, &err);
    if (tmp.isEmpty()) {
      posix::setError(error, err, from);
      return false;
    }
    ok = true;
  } else if (S_ISDIR(src.st_mode)) {
    const int in = ::open(f.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
      posix::setError(error, errno, from);
      return false;
    }
    tmp = makeTemporary([&](const char* n) { return ::mkdirat(dstDir.get(), n, 0700) == 0 ? 0 : errno; }, &err);
    if (tmp.isEmpty()) {
      ::close(in);
      posix::setError(error, err, folder);
      return false;
    }
    topFolder.reset(::openat(dstDir.get(), tmp.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!topFolder.ok()) {
      ::close(in);
      ok = copier.fail(errno, {});
    } else {
      ok = copier.copyFolder(in, topFolder.get(), {});
    }
  } else {
    posix::setError(error, ENOTSUP, from);  // a pipe, a socket or a device
    return false;
  }

  const QString tmpPath = (folder.endsWith('/') ? folder : folder + '/') + decodeName(tmp);
  QString renameError;
  if (ok && !copier.stopped() && renameItem(tmpPath, to, &renameError)) {
    if (topFolder.ok()) {
      copier.finishFolders(topFolder.get());
      ::fchmod(topFolder.get(), src.st_mode & 07777);
      const struct timespec times[2] = {src.st_atim, src.st_mtim};
      ::futimens(topFolder.get(), times);
    }
    return true;
  }
  // Whatever was made is ours: it stood only under the temporary name.
  topFolder.reset();
  if (S_ISDIR(src.st_mode))
    deleteTree(tmpPath);
  else
    ::unlinkat(dstDir.get(), tmp.constData(), 0);
  if (ok && copier.error() != ECANCELED) {
    if (error) *error = renameError;
  } else {
    const QByteArray where = copier.where();
    posix::setError(error, copier.error(), where.isEmpty() ? from : from + '/' + decodeName(where));
  }
  return false;
}

bool copyInto(const QString& item, const QString& folder, QString* error, const std::atomic<bool>* stop) {
  const QString name = itemName(item);
  if (item.isEmpty() || name == "/") {
    posix::setError(error, EINVAL, item);
    return false;
  }
  QString dest = folder;
  if (!dest.endsWith('/')) dest += '/';
  return copyItem(item, dest + name, error, stop);
}

}  // namespace platform
