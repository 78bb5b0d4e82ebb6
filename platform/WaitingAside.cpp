/*
 * Keeps one item waiting under a private name in one folder, reached through a descriptor of its
 * own: hold sets it, renameOver puts the next item in its place and hands that private name back,
 * release unlinks it or puts it back, and letGo drops everything.
 */
#include "platform/WaitingAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/PrivateMoves.h"

namespace platform {

bool WaitingAside::hold(int folderFd, const ItemIdentity& folder, const QByteArray& aside, const QByteArray& name) {
  if (!folder.known() || (waiting() && !folder_.matches(folder))) return false;
  // Also taken when nothing waits but renameOver left a descriptor on another folder; that one is
  // closed first.
  if (fd_ < 0 || !folder_.matches(folder)) {
    letGo();
    // The close-on-exec duplicate stays valid after the caller closes its own descriptor.
    fd_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) return false;
    folder_ = folder;
  }
  aside_ = aside;
  name_ = name;
  return true;
}

int WaitingAside::renameOver(const QByteArray& name, QByteArray* aside) {
  if (!waiting()) return EINVAL;
  if (::renameat(fd_, name.constData(), fd_, aside_.constData()) != 0) return errno;
  *aside = std::exchange(aside_, {});
  name_.clear();
  return 0;
}

void WaitingAside::letGo() {
  aside_.clear();
  name_.clear();
  folder_ = {};
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int WaitingAside::release(QByteArray* left) {
  if (left) left->clear();
  int err = 0;
  if (waiting() && ::unlinkat(fd_, aside_.constData(), 0) != 0) {
    // errno is saved before putBackAt, whose own calls may change it.
    err = errno;
    putBackAt(fd_, aside_, name_, MovedKind::NotFolder, folder_, left);
  }
  letGo();
  return err;
}

}  // namespace platform
