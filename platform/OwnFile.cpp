#include "platform/OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Fd.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {

// As the kernel's own limit on the links of one lookup.
constexpr int kMaxLinks = 40;

// "a/b/c" is the folder "a/b" and the name "c"; a bare name is in ".".
void split(const QByteArray& path, QByteArray* folder, QByteArray* name) {
  const qsizetype slash = path.lastIndexOf('/');
  *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
  *name = path.mid(slash + 1);
}

int refuse(int err, QString* error, const char* reason) {
  if (error) *error = QString::fromLatin1(reason);
  return err;
}

int failed(int err, QString* error) {
  posix::setError(error, err);
  return err;
}

// The target of the link `name` of the folder, whose size is `size`.
int readLinkAt(int folderFd, const QByteArray& name, qint64 size, QByteArray* target) {
  target->resize(qsizetype(size > 0 ? size : 4095) + 1);
  const ssize_t n = ::readlinkat(folderFd, name.constData(), target->data(), size_t(target->size()));
  if (n < 0) return errno;
  if (n == target->size()) return ESTALE;  // grown since it was looked at
  target->truncate(qsizetype(n));
  return 0;
}

}  // namespace

int saveOwnFile(const QString& path, const QByteArray& content, QString* error) {
  QByteArray folderPath, name;
  split(encodeName(withoutFinalSlash(path)), &folderPath, &name);
  Fd folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return failed(errno, error);
  const uid_t me = ::geteuid();
  for (int links = 0;; ++links) {
    if (name.isEmpty() || name == "." || name == "..") return refuse(EISDIR, error, "Is a folder");
    struct stat st {};
    if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return failed(errno, error);
      // A link's missing target is never created: the link may lead anywhere.
      if (links > 0) return refuse(ENOENT, error, "Symbolic link that leads nowhere");
      const int err = createRegularFileAt(folder.get(), name, content, 0666);
      return err == 0 ? 0 : failed(err, error);
    }
    if (st.st_uid != me) return refuse(EPERM, error, "Owned by another user");
    if (S_ISDIR(st.st_mode)) return refuse(EISDIR, error, "Is a folder");
    if (S_ISREG(st.st_mode)) {
      removeAbandonedRewritesAt(folder.get());
      const int err = rewriteRegularFileAt(folder.get(), name, fileStateOf(st), content);
      return err == 0 ? 0 : failed(err, error);
    }
    if (!S_ISLNK(st.st_mode)) return refuse(EINVAL, error, "Not a regular file");
    if (links == kMaxLinks) return failed(ELOOP, error);
    QByteArray target;
    if (const int err = readLinkAt(folder.get(), name, st.st_size, &target)) return failed(err, error);
    QByteArray targetFolder;
    split(target, &targetFolder, &name);
    // The folders on the way are followed as any lookup does; what counts is
    // the item at the end, looked at again in that folder.
    Fd next(::openat(folder.get(), targetFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!next.ok()) {
      if (errno == ENOENT || errno == ENOTDIR) return refuse(ENOENT, error, "Symbolic link that leads nowhere");
      return failed(errno, error);
    }
    folder = std::move(next);
  }
}

}  // namespace platform
