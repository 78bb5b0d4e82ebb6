#include "platform/NewFile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/MoveNoReplace.h"

namespace platform {

namespace {
std::function<void(const QByteArray&)>& takePlaceHook() {
  static std::function<void(const QByteArray&)> h;
  return h;
}

// What `name` holds now against the item `seen`: 0 that item, EAGAIN
// another, or why nothing could be looked at (ENOENT: nothing there).
int lookAgain(int folderFd, const QByteArray& name, const struct stat& seen) {
  struct stat st;
  if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  return sameItemAndKind(st, seen) ? 0 : EAGAIN;
}

MovedKind kindOf(const struct stat& st) { return S_ISDIR(st.st_mode) ? MovedKind::Folder : MovedKind::NotFolder; }

// `from` moved beside `name`, under `<name>.bm-ancien-…` (a name never taken
// for a leftover of ours: it starts with the user's own name), never
// replacing. That name, or empty with *err set.
QByteArray moveBeside(int folderFd, const QByteArray& from, const QByteArray& name, MovedKind kind, int* err) {
  return firstFreeName(
      [&] {
        const QByteArray suffix = temporaryName(kFormerKind);
        return name.left(NAME_MAX - suffix.size()) + suffix;
      },
      [&](const QByteArray& aside) { return moveNoReplaceAt(folderFd, from, folderFd, aside, kind); }, err);
}
}  // namespace

int writeAllTo(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    p += n;
    left -= n;
  }
  return 0;
}

int linkUnnamedAt(int fd, int folderFd, const QByteArray& name) {
  if (::linkat(fd, "", folderFd, name.constData(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
  char proc[40];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  return ::linkat(AT_FDCWD, proc, folderFd, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int renameNewAt(int folderFd, const QByteArray& temporary, const QByteArray& name, bool isFolder) {
  return moveNoReplaceAt(folderFd, temporary, folderFd, name, isFolder ? MovedKind::Folder : MovedKind::NotFolder);
}

void removeOursAt(int folderFd, const QByteArray& name, const ItemIdentity& made) {
  struct stat st;
  if (!name.isEmpty() && ::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && made.matches(st) &&
      !S_ISDIR(st.st_mode))
    ::unlinkat(folderFd, name.constData(), 0);
}

int takePlaceAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                const struct stat& seen) {
  if (::renameat2(folderFd, ours.constData(), folderFd, name.constData(), RENAME_EXCHANGE) != 0) {
    const int err = errno;
    if (flagsRefused(err)) return detail::takePlaceByMovingAsideAt(folderFd, name, ours, oursMade, seen);
    removeOursAt(folderFd, ours, oursMade);
    return err;
  }
  // The item now under our name must be the one seen: another program may
  // have put something else in its place meanwhile.
  int err = lookAgain(folderFd, ours, seen);
  if (err == 0) {
    if (::unlinkat(folderFd, ours.constData(), S_ISDIR(seen.st_mode) ? AT_REMOVEDIR : 0) == 0) return 0;
    err = errno;
  }
  // Back under its name; ours, back under our name, goes.
  if (::renameat2(folderFd, ours.constData(), folderFd, name.constData(), RENAME_EXCHANGE) == 0) {
    removeOursAt(folderFd, ours, oursMade);
  } else {
    // Not ours, and under a name a later clean-up would take for a leftover:
    // beside its own name instead, where it is found.
    int moved = 0;
    moveBeside(folderFd, ours, name, MovedKind::Unknown, &moved);
  }
  return err;
}

namespace detail {
void setTakePlaceHook(std::function<void(const QByteArray& aside)> hook) { takePlaceHook() = std::move(hook); }

int takePlaceByMovingAsideAt(int folderFd, const QByteArray& name, const QByteArray& ours,
                             const ItemIdentity& oursMade, const struct stat& seen) {
  const auto failed = [&](int err) {
    removeOursAt(folderFd, ours, oursMade);
    return err;
  };
  if (const int err = lookAgain(folderFd, name, seen)) return failed(err);
  int err = 0;
  const QByteArray aside = moveBeside(folderFd, name, name, kindOf(seen), &err);
  if (aside.isEmpty()) {
    const int now = lookAgain(folderFd, name, seen);
    return failed(now != 0 ? now : err);
  }
  // Where hard links are refused the move aside was a plain rename by name:
  // what it took must be the item seen, or it goes back.
  if (lookAgain(folderFd, aside, seen) != 0) {
    moveNoReplaceAt(folderFd, aside, folderFd, name);
    return failed(EAGAIN);
  }
  if (takePlaceHook()) takePlaceHook()(aside);
  err = moveNoReplaceAt(folderFd, ours, folderFd, name, MovedKind::NotFolder);
  if (err != 0) {
    // The old item goes back; where an item came under its name meanwhile,
    // it stays beside it.
    moveNoReplaceAt(folderFd, aside, folderFd, name, kindOf(seen));
    return failed(err);
  }
  // The old item, checked where it stands, goes (if it cannot, it stays beside the new one).
  ::unlinkat(folderFd, aside.constData(), S_ISDIR(seen.st_mode) ? AT_REMOVEDIR : 0);
  return 0;
}
}  // namespace detail

}  // namespace platform
