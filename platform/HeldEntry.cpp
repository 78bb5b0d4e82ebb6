#include "platform/HeldEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

HeldEntry::HeldEntry(int folderFd, const QByteArray& name)
    : fd_(folderFd >= 0 ? ::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1), name_(name) {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return;
  opened_ = quickStatFrom(st);
  openedAccess_ = st.st_atim;
}

HeldEntry::~HeldEntry() {
  if (fd_ >= 0) ::close(fd_);
}

HeldEntry::HeldEntry(HeldEntry&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      opened_(other.opened_),
      openedAccess_(other.openedAccess_) {}

HeldEntry& HeldEntry::operator=(HeldEntry&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    opened_ = other.opened_;
    openedAccess_ = other.openedAccess_;
  }
  return *this;
}

QuickStat HeldEntry::readNow() const { return fd_ >= 0 ? quickStatOf(fd_) : QuickStat(); }

}  // namespace platform
