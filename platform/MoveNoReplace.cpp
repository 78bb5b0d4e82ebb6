#include "platform/MoveNoReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ItemIdentity.h"

namespace platform {

namespace {
std::function<void()>& stepHook() {
  static std::function<void()> h;
  return h;
}

void betweenSteps() {
  if (stepHook()) stepHook()();
}

bool sameItem(int dirA, const QByteArray& a, int dirB, const QByteArray& b) {
  struct stat x, y;
  return ::fstatat(dirA, a.constData(), &x, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstatat(dirB, b.constData(), &y, AT_SYMLINK_NOFOLLOW) == 0 && identityOfStat(x).matches(y);
}

// A hard link refused by the file system itself (not by the name or a right).
bool linksRefused(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK; }
}  // namespace

namespace detail {
void setMoveStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

int moveByLinkAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
  if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) != 0) {
    const int err = errno;
    if (!linksRefused(err)) return err;
    // A folder is never linked (it moves by its own way, or not at all
    // here); anything else is on a file system without hard links.
    struct stat st;
    if (::fstatat(fromDir, from.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    return S_ISDIR(st.st_mode) ? err : moveWhereFreeAt(fromDir, from, toDir, to);
  }
  betweenSteps();
  // Only while both names are still the one item: else the old name now
  // holds something that is not ours to remove.
  if (!sameItem(fromDir, from, toDir, to)) return 0;
  if (::unlinkat(fromDir, from.constData(), 0) != 0) {
    const int err = errno;
    if (sameItem(fromDir, from, toDir, to)) ::unlinkat(toDir, to.constData(), 0);  // the item keeps its old name
    return err;
  }
  return 0;
}

int moveFolderByClaimAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
  if (::mkdirat(toDir, to.constData(), 0700) != 0) return errno;
  struct stat claim;
  if (::fstatat(toDir, to.constData(), &claim, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  const ItemIdentity ours = identityOfStat(claim);
  betweenSteps();
  if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
  const int err = errno;
  // The claim goes back only while it is still ours (rmdir takes an empty folder alone).
  struct stat now;
  if (::fstatat(toDir, to.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && ours.matches(now))
    ::unlinkat(toDir, to.constData(), AT_REMOVEDIR);
  return err;
}

int moveWhereFreeAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
  struct stat st;
  if (::fstatat(toDir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(fromDir, from.constData(), toDir, to.constData()) == 0 ? 0 : errno;
}
}  // namespace detail

int moveNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind) {
  if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  if (!flagsRefused(err)) return err;
  if (kind == MovedKind::Unknown) {
    struct stat st;
    if (::fstatat(fromDir, from.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    kind = S_ISDIR(st.st_mode) ? MovedKind::Folder : MovedKind::NotFolder;
  }
  return kind == MovedKind::Folder ? detail::moveFolderByClaimAt(fromDir, from, toDir, to)
                                   : detail::moveByLinkAt(fromDir, from, toDir, to);
}

}  // namespace platform
