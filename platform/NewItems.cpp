#include "platform/NewItems.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/FileSystemFacts.h"
#include "platform/Looks.h"
#include "platform/Moves.h"
#include "platform/PrivateMoves.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"

namespace platform {

using namespace ways;

namespace {

using detail::atStep;
using detail::Step;

// After an exchange: our name holds what stood under `name`, which must be
// the item seen; it goes. Anything else goes back.
int afterExchange(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                  const struct stat& seen, QByteArray* left) {
  atStep(Step::PlaceExchanged, folderFd, name, ours);
  int err = holdsSeenAt(folderFd, ours, seen);
  if (err == 0) {
    if (::unlinkat(folderFd, ours.constData(), 0) == 0) return 0;
    err = errno;
  }
  if (::renameat2(folderFd, ours.constData(), folderFd, name.constData(), RENAME_EXCHANGE) == 0) {
    unlinkIfMadeAt(folderFd, ours, oursMade);
    return err;
  }
  // Not ours, and under a name a later clean-up would take for a leftover:
  // beside its own name instead, where it is found. Where it stays is said
  // either way (under our name when even that move fails).
  QByteArray beside;
  const bool moved = moveBesideAt(folderFd, ours, name, kFormerKind, &beside, identityOfStat(seen)) == 0;
  if (left) *left = moved ? beside : ours;
  return err;
}

std::atomic<bool> g_withoutUnnamed{false};

}  // namespace

int takePlaceAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                const struct stat& seen, QByteArray* left) {
  if (left) left->clear();
  const ItemIdentity onFs = identityOfStat(seen);
  const bool known = knownRefused(onFs, &Facts::exchange);
  if (!known) {
    atStep(Step::PlaceExchange, folderFd, name, ours);
    if (::renameat2(folderFd, ours.constData(), folderFd, name.constData(), RENAME_EXCHANGE) == 0) {
      learn(onFs, &Facts::exchange, true);
      return afterExchange(folderFd, name, ours, oursMade, seen, left);
    }
    const int err = errno;
    if (!flagsRefused(err)) {
      unlinkIfMadeAt(folderFd, ours, oursMade);
      return err;
    }
  }
  const int err = detail::takePlaceByLinkAt(folderFd, name, ours, oursMade, seen, left);
  if (err == 0 && !known) learn(onFs, &Facts::exchange, false);
  return err;
}

int openNewFileAt(int folderFd, mode_t mode, QByteArrayView kind, QByteArray* temporary) {
  temporary->clear();
  // Unnamed only where it can be named later: linkat(AT_EMPTY_PATH) needs a
  // privilege, and the other way goes through /proc.
  if (!g_withoutUnnamed.load(std::memory_order_relaxed) && ::access("/proc/self/fd", X_OK) == 0) {
    const int fd = ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -errno;
  }
  return createTemporaryFileAt(folderFd, kind, mode, temporary);
}

int linkUnnamedAt(int fd, int folderFd, const QByteArray& name) {
  if (::linkat(fd, "", folderFd, name.constData(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
  char proc[40];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  return ::linkat(AT_FDCWD, proc, folderFd, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int nameNewFileAt(int fd, int folderFd, const QByteArray& temporary, const QByteArray& name) {
  if (temporary.isEmpty()) return linkUnnamedAt(fd, folderFd, name);
  Moved m;
  m.expected = identityOfFd(fd);
  const int err = movePrivateNoReplaceAt(folderFd, temporary, folderFd, name, MovedKind::NotFolder, &m);
  if (err != 0) unlinkIfMadeAt(folderFd, temporary, m.expected);
  return err;
}

void unlinkIfMadeAt(int folderFd, const QByteArray& name, const ItemIdentity& made) {
  struct stat st;
  if (!name.isEmpty() && lookAt(folderFd, name, &st) == 0 && made.matches(st) && !S_ISDIR(st.st_mode))
    ::unlinkat(folderFd, name.constData(), 0);
}

namespace detail {

void setWithoutUnnamedFiles(bool without) { g_withoutUnnamed.store(without, std::memory_order_relaxed); }

int takePlaceByLinkAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                      const struct stat& seen, QByteArray* left) {
  if (left) left->clear();
  const auto failed = [&](int err) {
    unlinkIfMadeAt(folderFd, ours, oursMade);
    return err;
  };
  if (S_ISDIR(seen.st_mode)) return failed(EISDIR);
  struct stat now;
  if (const int err = holdsSeenAt(folderFd, name, seen, &now)) return failed(err);
  // The old item first gets a second name beside its own (a link refuses a
  // name taken): from then on, whatever happens, it stands whole somewhere.
  int err = 0;
  const QByteArray beside = firstFreeName(
      [&] { return besideName(name, kFormerKind); },
      [&](const QByteArray& b) {
        return ::linkat(folderFd, name.constData(), folderFd, b.constData(), 0) == 0 ? 0 : errno;
      },
      &err);
  // Without hard links there is no second name; the rename below is still one step.
  if (beside.isEmpty() && !linkRefused(err)) return failed(err);
  struct stat atBeside {};
  const auto dropBeside = [&] {
    // A private name of ours: unlinked as it is, while it holds what we linked.
    struct stat st;
    if (beside.isEmpty()) return;
    if (lookAt(folderFd, beside, &st) == 0 && identityOfStat(atBeside).matches(st) &&
        ::unlinkat(folderFd, beside.constData(), 0) == 0)
      return;
    if (left) *left = beside;
  };
  if (!beside.isEmpty()) {
    if (lookAt(folderFd, beside, &atBeside) != 0) return failed(ESTALE);
    const ItemIdentity old = identityOfStat(seen);
    const bool numbered = linkKeepsNumber(folderFd, old, identityOfStat(atBeside));
    if (!sameKind(atBeside, seen) || (numbered ? !old.matches(atBeside) : !alike(atBeside, now))) {
      dropBeside();
      return failed(EAGAIN);
    }
  }
  atStep(Step::PlaceLinked, folderFd, name, beside);
  // Another program's save under the name since is not replaced.
  if (holdsSeenAt(folderFd, name, seen) != 0) {
    dropBeside();
    return failed(EAGAIN);
  }
  if (::renameat(folderFd, ours.constData(), folderFd, name.constData()) != 0) {
    err = errno;
    dropBeside();
    return failed(err);
  }
  atStep(Step::PlaceRenamed, folderFd, name, beside);
  dropBeside();
  return 0;
}

}  // namespace detail

}  // namespace platform
