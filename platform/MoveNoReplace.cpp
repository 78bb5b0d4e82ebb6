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

// The way of a file (or of any item but a folder) read as `seen` under `from`.
int linkThenUnlink(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, const struct stat& seen) {
  if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) != 0) {
    const int err = errno;
    if (!linksRefused(err)) return err;
    // A folder is never linked (it moves by its own way, or not at all
    // here); anything else is on a file system without hard links.
    return S_ISDIR(seen.st_mode) ? err : detail::moveWhereFreeAt(fromDir, from, toDir, to);
  }
  betweenSteps();
  // Another program may have changed either name since the look.
  const ItemIdentity item = identityOfStat(seen);
  struct stat atTo, atFrom;
  const bool toThere = ::fstatat(toDir, to.constData(), &atTo, AT_SYMLINK_NOFOLLOW) == 0;
  const bool fromThere = ::fstatat(fromDir, from.constData(), &atFrom, AT_SYMLINK_NOFOLLOW) == 0;
  if (toThere && fromThere && identityOfStat(atTo).matches(atFrom)) {
    // Both names one item: the old one goes, or, when that item is not the
    // one looked at (put under the old name before the link), the new one.
    const bool ours = item.matches(atTo);
    if (::unlinkat(ours ? fromDir : toDir, (ours ? from : to).constData(), 0) != 0) {
      const int err = errno;
      if (ours && sameItem(fromDir, from, toDir, to)) ::unlinkat(toDir, to.constData(), 0);  // keeps its old name
      return err;
    }
    return ours ? 0 : ESTALE;
  }
  // The new name no longer the item: it was not moved, and what holds that
  // name now is not ours. The old name no longer the item: it was moved,
  // and what holds the old name is not ours to remove.
  if (!toThere) return ESTALE;
  return item.matches(atTo) ? 0 : EEXIST;
}
}  // namespace

namespace detail {
void setMoveStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }

int moveByLinkAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
  struct stat seen;
  if (::fstatat(fromDir, from.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  return linkThenUnlink(fromDir, from, toDir, to, seen);
}

int moveFolderByClaimAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
  if (::mkdirat(toDir, to.constData(), 0700) != 0) return errno;
  struct stat claim;
  if (::fstatat(toDir, to.constData(), &claim, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  const ItemIdentity ours = identityOfStat(claim);
  betweenSteps();
  if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
  const int err = errno;
  // The claim goes back only while it is still ours (rmdir takes an empty
  // folder alone). What holds the name then (another item put in place of the
  // claim, or the claim filled meanwhile) stays, and the name is taken.
  struct stat now;
  if (::fstatat(toDir, to.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) return err;
  if (ours.matches(now) && ::unlinkat(toDir, to.constData(), AT_REMOVEDIR) == 0) return err;
  return EEXIST;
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
  if (kind == MovedKind::Folder) return detail::moveFolderByClaimAt(fromDir, from, toDir, to);
  struct stat st;
  if (::fstatat(fromDir, from.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  return S_ISDIR(st.st_mode) ? detail::moveFolderByClaimAt(fromDir, from, toDir, to)
                             : linkThenUnlink(fromDir, from, toDir, to, st);
}

}  // namespace platform
