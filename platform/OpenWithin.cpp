/*
 * Opens items relative to a folder descriptor while refusing symbolic links and crossings into
 * another mount. Where the kernel has openat2, RESOLVE_NO_XDEV and RESOLVE_NO_SYMLINKS do the
 * checking; once it answers ENOSYS, a shared flag is cleared and every later call opens with
 * openat and O_NOFOLLOW, then compares mount marks, failing with EXDEV on a mismatch. openBelow
 * then walks the relative path one name at a time.
 */
#include "platform/OpenWithin.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/Fd.h"
#include "platform/MountMark.h"

namespace platform {

namespace {
// Cleared once the kernel says it has no openat2 (older kernels, some sandboxes).
std::atomic<bool> g_openat2{true};

int openat2Call(int dirFd, const char* path, int flags, unsigned long long resolve) {
  struct open_how how {};
  how.flags = unsigned(flags | O_NOFOLLOW | O_CLOEXEC);
  how.resolve = resolve | RESOLVE_NO_XDEV | RESOLVE_NO_SYMLINKS;
  const long fd = ::syscall(SYS_openat2, dirFd, path, &how, sizeof how);
  // Only ENOSYS switches to the other way; refusals such as ELOOP or EXDEV are returned to the
  // caller unchanged.
  if (fd < 0 && errno == ENOSYS) g_openat2.store(false, std::memory_order_relaxed);
  return int(fd);
}

bool sameMountAs(int folderFd, int fd) {
  MountMark a, b;
  // Either mark unreadable counts as a different mount.
  return mountMarkOf(folderFd, a) && mountMarkOf(fd, b) && a.sameMount(b);
}

// The way without openat2: a plain openat, then the mount compared.
int openChecked(int folderFd, const char* name, int flags) {
  Fd fd(::openat(folderFd, name, flags | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.ok()) return -1;
  // The mount is compared after opening; on a mismatch the Fd goes out of scope and closes the
  // descriptor.
  if (!sameMountAs(folderFd, fd.get())) {
    errno = EXDEV;
    return -1;
  }
  return fd.release();
}
}  // namespace

namespace detail {
void setWithoutOpenat2(bool without) { g_openat2.store(!without, std::memory_order_relaxed); }
}  // namespace detail

int openOnSameMount(int folderFd, const char* name, int flags) {
  if (g_openat2.load(std::memory_order_relaxed)) {
    const int fd = openat2Call(folderFd, name, flags, 0);
    if (fd >= 0 || errno != ENOSYS) return fd;
  }
  return openChecked(folderFd, name, flags);
}

int openBelow(int topFd, const char* rel, int flags) {
  if (g_openat2.load(std::memory_order_relaxed)) {
    const int fd = openat2Call(topFd, rel, flags, RESOLVE_BENEATH);
    if (fd >= 0 || errno != ENOSYS) return fd;
  }
  // One name at a time, each folder on the mount of the one above it.
  const std::string path(rel);
  // Empty and absolute paths are refused with EXDEV, as a beneath-only lookup would refuse them.
  if (path.empty() || path.front() == '/') {
    errno = EXDEV;
    return -1;
  }
  Fd folder;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    // Example "a/b/c": "a" is opened as a folder from topFd, "b" from that folder, and "c" with
    // the caller's flags from "b".
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // ".." is refused at every position, so the walk cannot climb above topFd.
    if (name == "..") {
      errno = EXDEV;
      return -1;
    }
    const int from = folder.ok() ? folder.get() : topFd;
    if (slash == std::string::npos) return openChecked(from, name.c_str(), flags);
    Fd next(openChecked(from, name.c_str(), O_RDONLY | O_DIRECTORY));
    if (!next.ok()) return -1;
    folder = std::move(next);
    start = slash + 1;
  }
}

bool onSameMount(int folderFd, const char* name) {
  MountMark a, b;
  return mountMarkOf(folderFd, a) && mountMarkAt(folderFd, name, b) && a.sameMount(b);
}

}  // namespace platform
