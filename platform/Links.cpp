#include "platform/Links.h"

#include <unistd.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

bool makeSymLink(const QString& linkPath, const QString& target, QString* error) {
  if (target.isEmpty() || linkPath.isEmpty()) {
    posix::setError(error, EINVAL);
    return false;
  }
  // symlink(2) itself refuses an existing item (EEXIST), a dangling link included.
  if (::symlink(encodeName(target).constData(), posix::itemPath(linkPath).constData()) != 0) {
    posix::setError(error, errno, linkPath);
    return false;
  }
  return true;
}

bool makeSymLinkAt(int folderFd, const QString& name, const QString& target, QString* error) {
  if (target.isEmpty() || name.isEmpty() || name.contains('/') || name == "." || name == "..") {
    posix::setError(error, EINVAL);
    return false;
  }
  if (::symlinkat(encodeName(target).constData(), folderFd, encodeName(name).constData()) != 0) {
    posix::setError(error, errno, name);
    return false;
  }
  return true;
}

QString shortcutNameFor(const QString& itemName) {
  const qsizetype dot = itemName.lastIndexOf('.');
  if (dot <= 0) return itemName + ".lnk";  // no extension, or a name like ".profile"
  return itemName.left(dot) + ".lnk";
}

bool makeShortcut(const QString& target, const QString& shortcutPath, QString* error) {
  const QString name = itemName(shortcutPath);
  if (!name.endsWith(".lnk") || name.size() <= 4) {
    posix::setError(error, EINVAL, "a shortcut's name ends with \".lnk\"");
    return false;
  }
  return makeSymLink(shortcutPath, target, error);
}

}  // namespace platform
