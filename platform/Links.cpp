/*
 * Makes symbolic links through a held folder descriptor, and derives shortcut names by swapping
 * the last extension for ".lnk".
 */
#include "platform/Links.h"

#include <unistd.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"

namespace platform {

bool makeSymLinkAt(int folderFd, const QByteArray& name, const QString& target, QString* error) {
  // Empty names, slashes, "." and ".." are refused before any system call, so the link can only
  // land as one entry directly in the held folder.
  if (target.isEmpty() || name.isEmpty() || name.contains('/') || name == "." || name == "..") {
    posix::setError(error, EINVAL);
    return false;
  }
  if (::symlinkat(encodeName(target).constData(), folderFd, name.constData()) != 0) {
    posix::setError(error, errno, decodeName(name));
    return false;
  }
  return true;
}

QString shortcutNameFor(const QString& itemName) {
  const qsizetype dot = itemName.lastIndexOf('.');
  if (dot <= 0) return itemName + ".lnk";  // no extension, or a name like ".profile"
  return itemName.left(dot) + ".lnk";
}

}  // namespace platform
