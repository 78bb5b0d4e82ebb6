/*
 * Path-based entry points: each checks the target name, opens the destination folder as a
 * CopyDestination and hands the copy to it.
 */
#include "platform/Copy.h"

#include <cerrno>

#include "platform/CopyDestination.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

bool copyItem(const QString& from, const QString& to, QString* error, const std::atomic<bool>* stop) {
  const QString name = itemName(to);
  // The final name must be a real entry name, so a root, dot or dot-dot target is refused.
  if (to.isEmpty() || name.isEmpty() || name == "/" || name == "." || name == "..") {
    posix::setError(error, EINVAL, to);
    return false;
  }
  CopyDestination destination(parentPath(to));
  return destination.copy(from, name, {}, error, stop);
}

bool copyInto(const QString& item, const QString& folder, QString* error, const std::atomic<bool>* stop) {
  if (item.isEmpty() || itemName(item) == "/") {
    posix::setError(error, EINVAL, item);
    return false;
  }
  CopyDestination destination(folder);
  // An empty name makes the copy keep the item's own name (checkNames).
  return destination.copy(item, {}, {}, error, stop);
}

}  // namespace platform
