#include "platform/FolderNames.h"

#include <QHashFunctions>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ItemIdentity.h"

namespace platform {

namespace {
quint64 hashOf(const char* data, size_t size) { return quint64(qHashBits(data, size, 0x5bd1e995u)); }

bool hasAsciiLetter(std::string_view n) {
  return std::any_of(n.begin(), n.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
}
}  // namespace

FolderNames FolderNames::read(int folderFd) {
  FolderNames names;
  const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return names;
  }
  for (;;) {
    errno = 0;
    const struct dirent* de = ::readdir(dir);
    if (!de) {
      if (errno != 0) {
        // A listing cut short is no listing: the look-ups answer.
        ::closedir(dir);
        return {};
      }
      break;
    }
    const char* n = de->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    names.add(std::string_view(n));
  }
  ::closedir(dir);
  names.finish(folderFd);
  return names;
}

FolderNames FolderNames::fromListing(int folderFd, std::string_view listing) {
  FolderNames names;
  for (size_t start = 0; start < listing.size();) {
    const size_t end = listing.find('\0', start);
    const size_t stop = end == std::string_view::npos ? listing.size() : end;
    if (stop > start) names.add(listing.substr(start, stop - start));
    start = stop + 1;
  }
  names.finish(folderFd);
  return names;
}

void FolderNames::add(std::string_view name) {
  hashes_.push_back(hashOf(name.data(), name.size()));
  if (probe_.empty() && hasAsciiLetter(name)) probe_ = name;
}

bool FolderNames::holdsHash(quint64 h) const { return std::binary_search(hashes_.begin(), hashes_.end(), h); }

void FolderNames::finish(int folderFd) {
  std::sort(hashes_.begin(), hashes_.end());
  hashes_.erase(std::unique(hashes_.begin(), hashes_.end()), hashes_.end());
  hashes_.shrink_to_fit();
  // Whether the folder's look-ups match names byte for byte: a name spelt
  // with its letters' case swapped must not find the same item. A folder
  // without a name to try, or where the try fails, stays unknown.
  const std::string probe = std::move(probe_);
  probe_ = std::string();
  if (probe.empty()) return;
  std::string swapped = probe;
  for (char& c : swapped)
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') c ^= 0x20;
  if (holdsHash(hashOf(swapped.data(), swapped.size()))) {
    known_ = true;  // both spellings are there: two items
    return;
  }
  struct stat a, b;
  if (::fstatat(folderFd, swapped.c_str(), &b, AT_SYMLINK_NOFOLLOW) != 0) {
    known_ = errno == ENOENT;
    return;
  }
  known_ = ::fstatat(folderFd, probe.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
           !identityOfStat(a).matches(b);
}

bool FolderNames::mayHold(QByteArrayView name) const {
  // A name too long for any folder: the look-up's refusal counts as present.
  if (!known_ || name.isEmpty() || name.size() > NAME_MAX) return true;
  return holdsHash(hashOf(name.data(), size_t(name.size())));
}

qint64 FolderNames::listingSize(int folderFd) {
  struct stat st;
  if (::fstat(folderFd, &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  return qint64(st.st_size);
}

}  // namespace platform
