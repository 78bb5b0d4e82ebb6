/*
 * Opens a chosen folder by its path as an O_PATH directory descriptor and keeps that descriptor
 * only when the folder's identity agrees with the one recorded at the choice. open calls close()
 * first, so a failed open leaves nothing held, and errorCode_ and error_ say why.
 */
#include "platform/HeldFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"
#include "platform/TestSteps.h"

namespace platform {

HeldFolder::~HeldFolder() { close(); }

void HeldFolder::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  identity_ = {};
}

bool HeldFolder::open(const QString& path, const ItemIdentity& chosen) {
  close();
  path_ = path;
  const QByteArray where = posix::itemPath(path);
  detail::atStep(detail::Step::FolderHold, AT_FDCWD, where);
  const int fd = ::open(where.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  errorCode_ = fd < 0 ? errno : 0;
  const ItemIdentity found = fd >= 0 ? identityOfFd(fd) : ItemIdentity();
  // Another folder stands at that path now: not the one chosen.
  if (fd >= 0 && (!found.known() || (chosen.known() && !chosen.matches(found)))) errorCode_ = ESTALE;
  if (errorCode_ != 0) {
    if (fd >= 0) ::close(fd);
    posix::setError(&error_, errorCode_, path);
    return false;
  }
  fd_ = fd;
  identity_ = found;
  error_.clear();
  return true;
}

QString HeldFolder::childPath(const QByteArray& name) const {
  // A slash is added only when the path lacks one: "/" and "a" give "/a".
  return (path_.endsWith(QLatin1Char('/')) ? path_ : path_ + QLatin1Char('/')) + decodeName(name);
}

}  // namespace platform
