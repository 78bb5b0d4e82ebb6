/*
 * Copies a tree from descriptors: copyFolder lists each entry, lstats it, and hands it by kind to
 * copyFileAt, copyLinkAt or copyFolderAt. Each of these opens the item under its name and checks
 * that it is still the listed one before reading it. copyFolderAt recurses through copyFolder and
 * records the folder's mode and times only after its contents, so finishFolders applies them
 * later, children before parents. Any failure stores its errno and relative path through fail, and
 * every caller returns false at once. File data goes through copy_file_range, then sendfile, then
 * read/write, whichever the file systems accept.
 */
#include "platform/TreeCopier.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/Fd.h"
#include "platform/OpenWithin.h"
#include "platform/TestSteps.h"

namespace platform {

namespace {
// 8 << 20 bytes is 8 MiB per call.
constexpr size_t kCopyChunk = size_t(8) << 20;  // between two looks at the stop token

// What was opened is the item listed: same device and inode (so same kind).
bool isListed(int fd, const struct stat& listed, struct stat* st) {
  if (::fstat(fd, st) != 0) return false;
  if (identityOfStat(listed).matches(*st)) return true;
  // ESTALE in errno lets callers report the mismatch through fail(errno); a failing fstat keeps
  // its own errno.
  errno = ESTALE;
  return false;
}
}  // namespace

bool TreeCopier::stopped() {
  if (!stop_ || !stop_->load(std::memory_order_relaxed)) return false;
  // A stop has no single item to blame, so the failure's path is left empty.
  fail(ECANCELED, {});
  return true;
}

// Returning false lets callers write `return fail(...)` or `ok || fail(...)`.
bool TreeCopier::fail(int err, const QByteArray& rel) {
  error_ = err;
  where_ = rel;
  return false;
}

bool TreeCopier::copyFile(int in, const struct stat& st, int out, const QByteArray& rel) {
  if (!copyData(in, out, rel)) return false;
  ::fchmod(out, st.st_mode & 07777);
  // Access time first, then modification time, the order futimens expects.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::futimens(out, times);
  return true;
}

bool TreeCopier::copyFolder(int src, int dst, const QByteArray& rel) {
  // On success the DIR owns src and closedir closes it; on failure it is closed here, so src is
  // always consumed.
  DIR* dir = ::fdopendir(src);
  if (!dir) {
    ::close(src);
    return fail(errno, rel);
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  const int from = ::dirfd(dir);
  for (;;) {
    // Reset so that a null readdir can tell the end of the listing (errno still 0, true) from an
    // error.
    errno = 0;
    const struct dirent* e = ::readdir(dir);
    if (!e) return errno == 0 || fail(errno, rel);
    const char* name = e->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (stopped()) return false;
    // rel "a" and name "b" give "a/b"; at the top (empty rel) just "b".
    const QByteArray childRel = rel.isEmpty() ? QByteArray(name) : rel + '/' + name;
    // The entry as listed: what is opened next under its name must be it.
    struct stat listed;
    // AT_SYMLINK_NOFOLLOW: a link is listed as a link, never as its target.
    if (::fstatat(from, name, &listed, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno, childRel);
    detail::atStep(detail::Step::CopyListed, from, name, childRel);
    bool ok;
    switch (listed.st_mode & S_IFMT) {
      case S_IFREG: ok = copyFileAt(from, name, listed, dst, childRel); break;
      case S_IFLNK: ok = copyLinkAt(from, name, listed, dst, name, childRel); break;
      case S_IFDIR: ok = copyFolderAt(from, name, listed, dst, childRel); break;
      default: ok = fail(ENOTSUP, childRel); break;  // pipes, sockets, devices
    }
    if (!ok) return false;
  }
}

bool TreeCopier::copyLinkAt(int srcDir, const char* name, const struct stat& listed, int dstDir, const char* dstName,
                            const QByteArray& rel) {
  // Held, so its text is that of the link looked at, not of another put in its place.
  const Fd link(::openat(srcDir, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!link.ok() || !isListed(link.get(), listed, &st)) return fail(errno, rel);
  char target[PATH_MAX + 1];
  // An empty path with an O_PATH descriptor reads that link itself; one byte of target is kept for
  // the NUL.
  const ssize_t n = ::readlinkat(link.get(), "", target, PATH_MAX);
  if (n < 0) return fail(errno, rel);
  target[n] = '\0';
  return ::symlinkat(target, dstDir, dstName) == 0 || fail(errno, rel);
}

void TreeCopier::finishFolders(int top) const {
  for (const PendingFolder& f : pending_) {
    const Fd folder(openBelow(top, f.rel.constData(), O_RDONLY | O_DIRECTORY));
    // A folder gone or replaced since the copy made it is skipped silently.
    if (!folder.ok() || !f.made.matches(identityOfFd(folder.get()))) continue;
    ::fchmod(folder.get(), f.mode);
    ::futimens(folder.get(), f.times);
  }
}

bool TreeCopier::copyFileAt(int srcDir, const char* name, const struct stat& listed, int dstDir,
                            const QByteArray& rel) {
  // A file bound over another one is a mount point too: never read through it.
  const Fd in(openOnSameMount(srcDir, name, O_RDONLY | O_NONBLOCK | O_NOCTTY));
  struct stat st;
  if (!in.ok() || !isListed(in.get(), listed, &st)) return fail(errno, rel);
  if (!S_ISREG(st.st_mode)) return fail(ENOTSUP, rel);
  // O_EXCL and O_NOFOLLOW: never overwrites an existing item or writes through a link; 0600 until
  // copyFile sets the mode.
  Fd out(::openat(dstDir, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!out.ok()) return fail(errno, rel);
  if (!copyFile(in.get(), st, out.get(), rel)) return false;
  // A failing close is reported, since a write error can first show up there.
  const int err = out.close();
  return err == 0 || fail(err, rel);
}

bool TreeCopier::copyFolderAt(int srcDir, const char* name, const struct stat& listed, int dstDir,
                              const QByteArray& rel) {
  Fd src(openOnSameMount(srcDir, name, O_RDONLY | O_DIRECTORY));
  struct stat st;
  if (!src.ok() || !isListed(src.get(), listed, &st)) return fail(errno, rel);
  // The destination moved inside the source meanwhile: the copy would copy itself.
  if (ownTop_.matches(st)) return fail(EINVAL, rel);
  // 0700 lets the copy write inside; the real mode waits for finishFolders.
  if (::mkdirat(dstDir, name, 0700) != 0) return fail(errno, rel);
  const Fd dst(::openat(dstDir, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dst.ok()) return fail(errno, rel);
  // Recorded now so that finishFolders touches only the folder made here.
  const ItemIdentity made = identityOfFd(dst.get());
  if (!copyFolder(src.release(), dst.get(), rel)) return false;
  // Pushed after the contents: "a/b" enters pending_ before "a".
  pending_.push_back({rel, made, mode_t(st.st_mode & 07777), {st.st_atim, st.st_mtim}});
  return true;
}

bool TreeCopier::copyData(int in, int out, const QByteArray& rel) {
  // A transfer method is given up only before its first byte for a file. transfer_ keeps the
  // fallback for every later file.
  qint64 copied = 0;
  for (;;) {
    if (stopped()) return false;
    ssize_t n;
    if (transfer_ == Transfer::CopyRange) {
      n = ::copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
      if (n < 0 && copied == 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
        transfer_ = Transfer::SendFile;
        continue;
      }
    } else if (transfer_ == Transfer::SendFile) {
      n = ::sendfile(out, in, nullptr, kCopyChunk);
      if (n < 0 && copied == 0 && (errno == EINVAL || errno == ENOSYS)) {
        transfer_ = Transfer::ReadWrite;
        continue;
      }
    } else {
      n = readWrite(in, out);
    }
    // An interrupted call is retried with the same chunk.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno, rel);
    if (n == 0) return true;
    copied += n;
  }
}

ssize_t TreeCopier::readWrite(int in, int out) {
  // 128 KiB, allocated once and kept for the later files.
  constexpr size_t size = size_t(1) << 17;
  if (!buffer_) buffer_.reset(new char[size]);
  const ssize_t n = ::read(in, buffer_.get(), size);
  // Writes until all n bytes read are out, then returns n (or -1 from read) for copyData to count.
  for (ssize_t done = 0; n > 0 && done < n;) {
    const ssize_t w = ::write(out, buffer_.get() + done, size_t(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return -1;
    done += w;
  }
  return n;
}

}  // namespace platform
