/*
 * Keeps one item of a folder open through an O_PATH descriptor taken without following its name,
 * and keeps what fstat read through it at that moment. Moves hand the descriptor over and leave -1
 * behind, so each descriptor is closed once. releaseAll empties a batch, sorts its descriptors and
 * closes each run of consecutive numbers with one close_range call.
 */
#include "platform/HeldEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace platform {

HeldEntry::HeldEntry(int folderFd, const QByteArray& name)
    : fd_(folderFd >= 0 ? ::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1), name_(name) {
  struct stat st;
  // On a failed openat or fstat, opened_ and openedAccess_ keep their defaults.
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

void HeldEntry::releaseAll(std::vector<HeldEntry>& items) {
  std::vector<int> fds;
  fds.reserve(items.size());
  for (HeldEntry& e : items)
    if (e.fd_ >= 0) fds.push_back(std::exchange(e.fd_, -1));
  items.clear();
  // Sorting forms the runs: 9, 5, 7, 6 become 5–7 and 9, which is two calls.
  std::sort(fds.begin(), fds.end());
  // Every number of a run is one of ours, so the range holds nothing else.
  for (size_t i = 0; i < fds.size();) {
    size_t j = i + 1;
    while (j < fds.size() && fds[j] == fds[j - 1] + 1) ++j;
    // If close_range fails, each number of the run is closed by itself.
    if (::close_range(unsigned(fds[i]), unsigned(fds[j - 1]), 0) != 0)
      for (size_t k = i; k < j; ++k) ::close(fds[k]);
    i = j;
  }
}

}  // namespace platform
