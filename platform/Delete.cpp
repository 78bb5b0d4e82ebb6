#include "platform/Delete.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Listing.h"
#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"

namespace platform {

bool deleteItem(const QString& path, QString* error) {
  const QByteArray p = posix::itemPath(path);
  struct stat st;
  if (!posix::lstatPath(p, st)) {
    posix::setError(error, errno, path);
    return false;
  }
  const int r = S_ISDIR(st.st_mode) ? ::rmdir(p.constData()) : ::unlink(p.constData());
  if (r != 0) {
    posix::setError(error, errno, path);
    return false;
  }
  if (posix::lstatPath(p, st)) {
    posix::setError(error, EEXIST, path);
    return false;
  }
  return true;
}

bool deleteTree(const QString& path, QString* error) {
  const QString name = posix::nameOf(path);
  if (name == "/" || name == "." || name == ".." || path.isEmpty()) {
    // Never the whole system, nor a folder named through "." or "..".
    posix::setError(error, EPERM, path);
    return false;
  }
  struct stat st;
  if (!posix::lstatPath(posix::itemPath(path), st)) {
    posix::setError(error, errno, path);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    const Listing list = listChildren(path);
    if (!list.ok) {
      posix::setError(error, list.error, path);
      return false;
    }
    const QString prefix = path.endsWith('/') ? path : path + '/';
    bool allGone = true;
    for (const ChildEntry& e : list.entries)
      if (!deleteTree(prefix + e.name, allGone ? error : nullptr)) allGone = false;
    if (!allGone) return false;
  }
  return deleteItem(path, error);
}

}  // namespace platform
