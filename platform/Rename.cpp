#include "platform/Rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {
int renameNoReplace(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
  return errno;
}

bool validPlainName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && name != "." && name != ".." && !name.contains(QChar(0));
}
}  // namespace

namespace detail {
bool renameByLink(const QString& from, const QString& to, QString* error) {
  const QByteArray f = posix::itemPath(from);
  const QByteArray t = posix::itemPath(to);
  // link(2) refuses an existing destination, as RENAME_NOREPLACE does.
  if (::linkat(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), 0) != 0) {
    posix::setError(error, errno);
    return false;
  }
  if (::unlink(f.constData()) != 0) {
    const int err = errno;
    ::unlink(t.constData());  // the item keeps its old name
    posix::setError(error, err);
    return false;
  }
  return true;
}

bool renameThroughTemporary(const QString& from, const QString& to, QString* error) {
  const QByteArray f = posix::itemPath(from);
  const QByteArray t = posix::itemPath(to);
  const QString folder = parentPath(from);
  QByteArray tmp;
  int err = EEXIST;
  for (int attempt = 0; attempt < 20 && err == EEXIST; ++attempt) {
    tmp = encodeName(folder + "/.bm-rename-" + QString::number(QRandomGenerator::global()->generate(), 16));
    err = renameNoReplace(f, tmp);
  }
  if (err != 0) {
    posix::setError(error, err);
    return false;
  }
  err = renameNoReplace(tmp, t);
  if (err != 0) {
    // Put the item back under its own name.
    renameNoReplace(tmp, f);
    posix::setError(error, err);
    return false;
  }
  return true;
}
}  // namespace detail

bool renameItem(const QString& from, const QString& to, QString* error) {
  if (!validPlainName(itemName(to)) || itemName(from) == "/") {
    posix::setError(error, EINVAL);
    return false;
  }
  const QByteArray f = posix::itemPath(from);
  const QByteArray t = posix::itemPath(to);
  if (f == t) {
    struct stat st;
    if (posix::lstatPath(f, st)) return true;
    posix::setError(error, ENOENT);
    return false;
  }
  const int err = renameNoReplace(f, t);
  if (err == 0) return true;
  struct stat st;
  if (err == EINVAL && posix::lstatPath(f, st) && !S_ISDIR(st.st_mode) && !posix::lstatPath(t, st)) {
    // A file system without RENAME_NOREPLACE: a file or link still moves
    // without any risk of replacing through a hard link; a folder cannot.
    return detail::renameByLink(from, to, error);
  }
  if (err == EEXIST) {
    // On a case-folding file system a case-only change finds the item itself
    // at the destination: same folder, same name but for case, same inode.
    struct stat a, b;
    const bool caseOnly = parentPath(from) == parentPath(to) &&
                          itemName(from).compare(itemName(to), Qt::CaseInsensitive) == 0;
    if (caseOnly && posix::lstatPath(f, a) && posix::lstatPath(t, b) && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino)
      return detail::renameThroughTemporary(from, to, error);
  }
  posix::setError(error, err);
  return false;
}

bool renameInPlace(const QString& path, const QString& newName, QString* error) {
  if (!validPlainName(newName)) {
    posix::setError(error, EINVAL);
    return false;
  }
  return renameItem(path, joinPath(parentPath(path), newName), error);
}

bool renameInFolder(int folderFd, const QString& path, const QString& newName, QString* error) {
  if (!validPlainName(newName)) {
    posix::setError(error, EINVAL);
    return false;
  }
  const QString name = itemName(path);
  if (folderFd < 0 || name == newName || !validPlainName(name)) return renameInPlace(path, newName, error);
  const QByteArray f = encodeName(name);
  const QByteArray t = encodeName(newName);
  if (::renameat2(folderFd, f.constData(), folderFd, t.constData(), RENAME_NOREPLACE) == 0) return true;
  const int err = errno;
  // No RENAME_NOREPLACE here, or perhaps the item itself under another case:
  // the path-based rename knows those ways, and never replaces either.
  if (err == EINVAL || (err == EEXIST && name.compare(newName, Qt::CaseInsensitive) == 0))
    return renameInPlace(path, newName, error);
  posix::setError(error, err);
  return false;
}

}  // namespace platform
