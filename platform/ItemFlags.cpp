#include "platform/ItemFlags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {
QByteArray hiddenFileOf(const QString& folder) {
  QByteArray f = encodeName(folder);
  if (!f.endsWith('/')) f += '/';
  return f + ".hidden";
}

// Reads a whole small file (relative to folderFd, or AT_FDCWD); false when it
// cannot be read (missing is not an error).
bool readSmallFile(int folderFd, const QByteArray& path, QByteArray& out, bool& missing) {
  out.clear();
  missing = false;
  const int fd = ::openat(folderFd, path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return missing;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, n);
  }
  ::close(fd);
  return true;
}

QList<QByteArray> hiddenLines(const QByteArray& content) {
  QList<QByteArray> lines = content.split('\n');
  for (auto& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

// Writes folder/.hidden through a temporary file renamed into place, so a
// crash never leaves half a list. Replacing ".hidden" is the very command here.
bool writeHiddenFile(const QByteArray& target, const QByteArray& content, QString* error) {
  // A ".hidden" that is a link may name any file (one planted by an archive,
  // say): it is left alone and the change refused.
  struct stat st;
  if (::lstat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
    posix::setError(error, EPERM, "\".hidden\" is not a plain file");
    return false;
  }
  const QByteArray tmp = target + ".bm-XXXXXX";
  QByteArray tmpl = tmp;
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    posix::setError(error, errno, "\".hidden\"");
    return false;
  }
  ::fchmod(fd, 0644);
  qsizetype done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.constData() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      posix::setError(error, errno, "\".hidden\"");
      ::close(fd);
      ::unlink(tmpl.constData());
      return false;
    }
    done += n;
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    posix::setError(error, errno, "\".hidden\"");
    ::unlink(tmpl.constData());
    return false;
  }
  if (::rename(tmpl.constData(), target.constData()) != 0) {
    posix::setError(error, errno, "\".hidden\"");
    ::unlink(tmpl.constData());
    return false;
  }
  return true;
}
}  // namespace

namespace {
QSet<QString> hiddenNamesOf(int folderFd, const QByteArray& file) {
  QSet<QString> names;
  QByteArray content;
  bool missing;
  if (!readSmallFile(folderFd, file, content, missing)) return names;
  for (const QByteArray& l : hiddenLines(content))
    if (!l.isEmpty()) names.insert(decodeName(l));
  return names;
}
}  // namespace

QSet<QString> hiddenNamesIn(const QString& folder) { return hiddenNamesOf(AT_FDCWD, hiddenFileOf(folder)); }

QSet<QString> hiddenNamesAt(int folderFd) { return hiddenNamesOf(folderFd, QByteArrayLiteral(".hidden")); }

bool isHidden(const QString& path) {
  const QString name = itemName(path);
  if (name.startsWith('.')) return name != "/";
  if (name == "/") return false;
  return hiddenNamesIn(parentPath(path)).contains(name);
}

bool setHidden(const QString& path, bool hidden, QString* error) {
  const QString name = itemName(path);
  struct stat st;
  if (!posix::lstatPath(posix::itemPath(path), st)) {
    posix::setError(error, ENOENT);
    return false;
  }
  if (name == "/") {
    posix::setError(error, EPERM);
    return false;
  }
  if (name.startsWith('.')) {
    if (hidden) return true;
    posix::setError(error, EPERM, "a name beginning with \".\" is always hidden");
    return false;
  }
  if (hidden && (name.contains('\n') || name.contains('\r'))) {
    // ".hidden" holds one name a line: such a name cannot be listed.
    posix::setError(error, EINVAL, "a name holding a line end cannot be listed in \".hidden\"");
    return false;
  }
  const QByteArray file = hiddenFileOf(parentPath(path));
  QByteArray content;
  bool missing;
  if (!readSmallFile(AT_FDCWD, file, content, missing)) {
    posix::setError(error, errno, "\".hidden\"");
    return false;
  }
  const QByteArray raw = encodeName(name);
  QList<QByteArray> lines = hiddenLines(content);
  const bool listed = lines.contains(raw);
  if (listed == hidden) return true;
  if (hidden) {
    if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
    content += raw + '\n';
  } else {
    lines.removeAll(raw);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    content = lines.join('\n');
    if (!content.isEmpty()) content += '\n';
  }
  return writeHiddenFile(file, content, error);
}

bool isLocked(const QString& path) {
  struct stat st;
  return posix::lstatPath(posix::itemPath(path), st) && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

bool setLocked(const QString& path, bool locked, QString* error) {
  const QByteArray p = posix::itemPath(path);
  struct stat st;
  if (!posix::lstatPath(p, st)) {
    posix::setError(error, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    // Folders and links are never locked and never changed.
    if (!locked) return true;
    posix::setError(error, EPERM, "only files can be locked");
    return false;
  }
  mode_t mode = st.st_mode & 07777;
  mode = locked ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (mode == (st.st_mode & 07777)) return true;
  if (::fchmodat(AT_FDCWD, p.constData(), mode, 0) != 0) {
    posix::setError(error, errno);
    return false;
  }
  return true;
}

bool extensionVisible(const QString&) { return true; }
bool setExtensionVisible(const QString&, bool visible) { return visible; }

QString typeCode(const QString&) { return {}; }
QString creatorCode(const QString&) { return {}; }
bool setTypeCode(const QString&, const QString& code) { return code.isEmpty(); }
bool setCreatorCode(const QString&, const QString& code) { return code.isEmpty(); }

}  // namespace platform
