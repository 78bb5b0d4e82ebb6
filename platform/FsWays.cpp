#include "platform/FsWays.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/Fd.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"

namespace platform {

namespace {

using detail::atStep;
using detail::Step;

// ---- What each file system gives, as it has answered -------------------

enum class Known : signed char { Unknown, No, Yes };

struct Facts {
  quint64 fs = 0;
  Known noReplace = Known::Unknown;   // renameat2(RENAME_NOREPLACE)
  Known exchange = Known::Unknown;    // renameat2(RENAME_EXCHANGE)
  Known linkNumber = Known::Unknown;  // a hard link has the number of the item it names
};

// One entry per file system met: a handful.
class FileSystems {
 public:
  static FileSystems& instance() {
    static FileSystems s;
    return s;
  }
  Facts of(const ItemIdentity& on) {
    if (!on.known()) return {};
    const std::lock_guard<std::mutex> lock(m_);
    for (const Facts& f : facts_)
      if (f.fs == on.fileSystemKey()) return f;
    return {};
  }
  void learn(const ItemIdentity& on, Known Facts::*fact, bool yes) {
    if (!on.known()) return;
    const std::lock_guard<std::mutex> lock(m_);
    for (Facts& f : facts_)
      if (f.fs == on.fileSystemKey()) {
        f.*fact = yes ? Known::Yes : Known::No;
        return;
      }
    Facts f;
    f.fs = on.fileSystemKey();
    f.*fact = yes ? Known::Yes : Known::No;
    facts_.push_back(f);
  }
  void forget() {
    const std::lock_guard<std::mutex> lock(m_);
    facts_.clear();
  }

 private:
  std::mutex m_;
  std::vector<Facts> facts_;
};

bool knownRefused(const ItemIdentity& on, Known Facts::*fact) {
  return on.known() && FileSystems::instance().of(on).*fact == Known::No;
}

void learn(const ItemIdentity& on, Known Facts::*fact, bool yes) {
  // Read first: most calls confirm what is known, and need not write.
  FileSystems& all = FileSystems::instance();
  if (on.known() && all.of(on).*fact != (yes ? Known::Yes : Known::No)) all.learn(on, fact, yes);
}

// ---- Small looks ----------------------------------------------------------

int lookAt(int dir, const QByteArray& name, struct stat* st) {
  return ::fstatat(dir, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

bool sameKind(const struct stat& a, const struct stat& b) { return (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT); }

// Two names of one item, on a file system whose names own their numbers:
// what it keeps of the item, not of the name, alike.
bool alike(const struct stat& a, const struct stat& b) {
  return a.st_mode == b.st_mode && a.st_size == b.st_size && a.st_uid == b.st_uid && a.st_gid == b.st_gid &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A hard link refused for this item or on this file system, not for its name:
// no links here (EOPNOTSUPP, ENOSYS, EPERM on some), too many (EMLINK), or
// a file the user does not own under fs.protected_hardlinks (EPERM).
bool linkRefused(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK; }

MovedKind kindOf(const struct stat& st) { return S_ISDIR(st.st_mode) ? MovedKind::Folder : MovedKind::NotFolder; }

constexpr QByteArrayView kProbeKind = "essai";

// Whether a hard link made in `dir` has the number of the item it names: a
// new file of ours linked under a second private name, and the two compared.
// Both go at once. False when it cannot tell: the weaker check then, which
// refuses nothing where numbers do follow.
bool probeLinkNumber(int dir) {
  int err = 0;
  Fd made;
  const QByteArray first = makeUnderTemporaryName(
      kProbeKind,
      [&](const QByteArray& n) {
        made.reset(::openat(dir, n.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
        return made.ok() ? 0 : errno;
      },
      &err);
  if (first.isEmpty()) return false;
  struct stat a;
  const bool read = ::fstat(made.get(), &a) == 0;
  made.reset();
  const QByteArray second = makeUnderTemporaryName(
      kProbeKind,
      [&](const QByteArray& n) {
        return ::linkat(dir, first.constData(), dir, n.constData(), 0) == 0 ? 0 : errno;
      },
      &err);
  struct stat b;
  const bool follows = read && !second.isEmpty() && lookAt(dir, second, &b) == 0 && identityOfStat(a).matches(b);
  if (!second.isEmpty()) ::unlinkat(dir, second.constData(), 0);
  ::unlinkat(dir, first.constData(), 0);
  return follows;
}

// Whether the new name `linked` (just linked in `dir`) and the item `item`
// can be compared by their numbers on this file system. Where they match
// they can; where they do not, either the file system gives each name its
// own number (learned once by a probe), or the old name held another item.
bool linkKeepsNumber(int dir, const ItemIdentity& item, const ItemIdentity& linked) {
  if (item.matches(linked)) {
    learn(item, &Facts::linkNumber, true);
    return true;
  }
  if (knownRefused(item, &Facts::linkNumber)) return false;
  const bool follows = probeLinkNumber(dir);
  learn(item, &Facts::linkNumber, follows);
  return follows;
}

// `name` renamed to the private name `p` of the same folder, never
// replacing. `plain`: the file system refuses renameat2's flags (set here
// when it answers so).
int renameToPrivate(int dir, const QByteArray& name, const QByteArray& p, const ItemIdentity& onFs, bool& plain) {
  if (!plain) {
    if (::renameat2(dir, name.constData(), dir, p.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (!flagsRefused(errno)) return errno;
    // Within one folder, to a new name: EINVAL can only be the file system's refusal.
    plain = true;
    learn(onFs, &Facts::noReplace, false);
  }
  // No other program can know the name: a look that it is free, then a plain rename.
  struct stat st;
  if (lookAt(dir, p, &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  atStep(Step::PrivateFree, dir, name, p);
  return ::renameat(dir, name.constData(), dir, p.constData()) == 0 ? 0 : errno;
}

template <class Draw>
int moveToPrivateAt(int dir, const QByteArray& name, Draw draw, QByteArray* aside, const ItemIdentity& onFs,
                    int tries, const std::function<void(const QByteArray&)>& beforeTry) {
  bool plain = knownRefused(onFs, &Facts::noReplace);
  int err = 0;
  *aside = firstFreeName(
      draw,
      [&](const QByteArray& p) {
        if (beforeTry) beforeTry(p);
        return renameToPrivate(dir, name, p, onFs, plain);
      },
      &err, tries);
  return aside->isEmpty() ? err : 0;
}

// Our item `made` (a link or a claim of ours) under `name`, a name a user
// may know: it leaves by a rename to a private name, is checked there and
// unlinked; another item found there goes back under the name. The private
// name where such an item had to stay, or empty.
QByteArray dropOurs(int dir, const QByteArray& name, const struct stat& made) {
  QByteArray aside;
  const ItemIdentity ours = identityOfStat(made);
  if (moveAsideAt(dir, name, kRemovalKind, &aside, ours) != 0) return {};
  struct stat st;
  if (lookAt(dir, aside, &st) == 0 && ours.matches(st) && sameKind(st, made) &&
      ::unlinkat(dir, aside.constData(), S_ISDIR(made.st_mode) ? AT_REMOVEDIR : 0) == 0)
    return {};
  return movePrivateNoReplaceAt(dir, aside, dir, name) == 0 ? QByteArray() : aside;
}

// ---- The ways of a move where renameat2's flags are refused --------------

// A folder: the new name claimed by an empty folder of ours (mkdirat refuses
// a name taken), then the folder renamed over that claim, which a plain
// rename replaces only while it is an empty folder: an item put in its place
// with anything inside (or not a folder) makes the rename fail. The claim is
// taken back while it is still ours (rmdir takes an empty folder alone).
int moveFolderByClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
  if (::mkdirat(toDir, to.constData(), 0700) != 0) return errno;
  struct stat claim;
  if (lookAt(toDir, to, &claim) != 0) return errno;
  atStep(Step::MoveClaimed, fromDir, from, to);
  if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
  const int err = errno;
  struct stat now;
  if (lookAt(toDir, to, &now) != 0) return err;
  if (identityOfStat(claim).matches(now) && ::unlinkat(toDir, to.constData(), AT_REMOVEDIR) == 0) return err;
  return EEXIST;
}

// A file that cannot be linked (a file system without hard links, or a file
// of another user under fs.protected_hardlinks): the new name is claimed by
// an empty file of ours (O_EXCL refuses a name taken), checked, and the file
// renamed over it. Only an item renamed over our claim between that check
// and the rename would be replaced: the one window of this way.
int moveFileOverClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m) {
  struct stat made;
  {
    Fd claim(::openat(toDir, to.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!claim.ok()) return errno;
    if (::fstat(claim.get(), &made) != 0) return errno;
  }
  atStep(Step::MoveClaimed, fromDir, from, to);
  struct stat now;
  if (lookAt(toDir, to, &now) != 0 || !sameItemAndKind(now, made) || now.st_size != 0) return EEXIST;
  if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
  const int err = errno;
  m.strayed = dropOurs(toDir, to, made);
  return err;
}

// A file (or any item but a folder) read as `seen` under `from`: linked
// under `to` (which refuses a name taken), then the old name leaves by a
// rename to a private name, is checked there and only then unlinked: never
// by its own name, where another program's save may have landed meanwhile.
// `fromPrivate`: the old name is a private name of ours, unlinked as it is.
int moveByLink(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, const struct stat& seen,
               bool fromPrivate, Moved& m) {
  if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) != 0) {
    const int err = errno;
    return linkRefused(err) ? moveFileOverClaim(fromDir, from, toDir, to, m) : err;
  }
  const ItemIdentity item = identityOfStat(seen);
  struct stat atTo;
  if (lookAt(toDir, to, &atTo) != 0) return ESTALE;  // our link already taken away
  const ItemIdentity linked = identityOfStat(atTo);
  const bool numbered = linkKeepsNumber(toDir, item, linked);
  if (!sameKind(atTo, seen) || (numbered ? !item.matches(linked) : !alike(atTo, seen))) {
    // Either the old name held another item when it was linked (it holds it
    // still: our link is a second name of it, and goes), or another program
    // has already put its own item in place of our link (it stays).
    struct stat atFrom;
    const bool ours = lookAt(fromDir, from, &atFrom) == 0 && sameKind(atFrom, atTo) &&
                      (numbered ? linked.matches(atFrom) : alike(atFrom, atTo));
    if (!ours) return EEXIST;
    m.strayed = dropOurs(toDir, to, atTo);
    return ESTALE;
  }
  atStep(Step::MoveLinked, fromDir, from, to);
  if (fromPrivate) {
    if (::unlinkat(fromDir, from.constData(), 0) == 0) {
      m.landed = linked;
      return 0;
    }
    const int err = errno;
    m.strayed = dropOurs(toDir, to, atTo);
    return err;
  }
  // In a run of moves (a pass), the old name of a file with no other name
  // leaves by a rename over the old name waiting in its folder, and waits in
  // turn: where links keep their numbers, two names of one item are told.
  WaitingAside* const w = numbered && seen.st_nlink == 1 ? m.waiting : nullptr;
  QByteArray departed;
  if (w && w->inFolder(fromDir)) {
    departed = w->aside();
    if (w->renameOver(fromDir, from) == 0) {
      w->forget();
    } else {
      w->release();
      departed.clear();
    }
  }
  if (departed.isEmpty()) {
    if (const int err = moveAsideAt(fromDir, from, kRemovalKind, &departed, item)) {
      // The old name gone meanwhile (moved or removed by another program), or
      // not ours to rename: the item did not move, and our link goes.
      m.strayed = dropOurs(toDir, to, atTo);
      return err == ENOENT ? ESTALE : err;
    }
  }
  atStep(Step::MoveDeparted, fromDir, from, departed);
  struct stat left;
  const bool there = lookAt(fromDir, departed, &left) == 0;
  const bool linkedLeft = there && sameKind(left, seen) &&
                          (numbered ? linked.matches(left) : item.matches(left) && alike(left, atTo));
  if (linkedLeft) {
    // The new name must still hold our link: another program that took it
    // away leaves the item under its old name, never only under theirs.
    struct stat now;
    if (lookAt(toDir, to, &now) != 0 || !linked.matches(now)) {
      if (movePrivateNoReplaceAt(fromDir, departed, fromDir, from, MovedKind::NotFolder) != 0) m.strayed = departed;
      return EEXIST;
    }
    atStep(Step::MoveChecked, fromDir, from, departed);
    if ((w && w->hold(fromDir, departed, from)) || ::unlinkat(fromDir, departed.constData(), 0) == 0) {
      m.landed = linked;
      return 0;
    }
    const int err = errno;
    // It cannot go: back under its name, and the move is undone.
    if (movePrivateNoReplaceAt(fromDir, departed, fromDir, from, MovedKind::NotFolder) != 0) m.strayed = departed;
    else m.strayed = dropOurs(toDir, to, atTo);
    return err;
  }
  // What left the old name is not the item linked: another program's, put
  // there since (an editor's save). It goes back, never replacing.
  if (there && movePrivateNoReplaceAt(fromDir, departed, fromDir, from, kindOf(left)) != 0) m.strayed = departed;
  if (numbered) {
    // The new name holds the item seen: the move is done, as a rename that
    // came just before that save would have left it.
    m.landed = linked;
    return 0;
  }
  // Here names own their numbers: which item our link holds cannot be told
  // apart from that one. The link goes; the item did not move.
  const QByteArray stray = dropOurs(toDir, to, atTo);
  if (m.strayed.isEmpty()) m.strayed = stray;
  return ESTALE;
}

// `refused`: renameat2 has just answered that it may not take its flag here.
int wayAround(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind, Moved& m,
              bool fromPrivate, bool refused) {
  if (kind == MovedKind::Folder && !m.expected.known()) return moveFolderByClaim(fromDir, from, toDir, to);
  struct stat seen;
  if (lookAt(fromDir, from, &seen) != 0) return errno;
  if (m.expected.known() && !m.expected.matches(seen)) return ESTALE;
  const int err = S_ISDIR(seen.st_mode) ? moveFolderByClaim(fromDir, from, toDir, to)
                                        : moveByLink(fromDir, from, toDir, to, seen, fromPrivate, m);
  // The way around worked: the refusal was the file system's, not the names'.
  if (err == 0 && refused) learn(identityOfStat(seen), &Facts::noReplace, false);
  return err;
}

int move(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind, Moved* moved,
         bool fromPrivate) {
  Moved none;
  Moved& m = moved ? *moved : none;
  m.landed = {};
  m.strayed.clear();
  const bool known = knownRefused(m.expected, &Facts::noReplace);
  if (!known) {
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0) {
      learn(m.expected, &Facts::noReplace, true);
      return 0;
    }
    const int err = errno;
    if (!flagsRefused(err)) return err;
  }
  return wayAround(fromDir, from, toDir, to, kind, m, fromPrivate, !known);
}

// ---- A new item in an old one's place -------------------------------------

// What `name` holds now against the item `seen`: 0 that item (its lstat in
// *now), EAGAIN another, or why nothing could be looked at (ENOENT: nothing).
int lookAgain(int folderFd, const QByteArray& name, const struct stat& seen, struct stat* now = nullptr) {
  struct stat st;
  if (lookAt(folderFd, name, &st) != 0) return errno;
  if (now) *now = st;
  return sameItemAndKind(st, seen) ? 0 : EAGAIN;
}

// After an exchange: our name holds what stood under `name`, which must be
// the item seen; it goes. Anything else goes back.
int afterExchange(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                  const struct stat& seen, QByteArray* left) {
  atStep(Step::PlaceExchanged, folderFd, name, ours);
  int err = lookAgain(folderFd, ours, seen);
  if (err == 0) {
    if (::unlinkat(folderFd, ours.constData(), 0) == 0) return 0;
    err = errno;
  }
  if (::renameat2(folderFd, ours.constData(), folderFd, name.constData(), RENAME_EXCHANGE) == 0) {
    removeOursAt(folderFd, ours, oursMade);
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

// ---- Public -----------------------------------------------------------------

int moveNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind,
                    Moved* moved) {
  return move(fromDir, from, toDir, to, kind, moved, false);
}

int movePrivateNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind,
                           Moved* moved) {
  return move(fromDir, from, toDir, to, kind, moved, true);
}

int moveAsideAt(int folderFd, const QByteArray& name, QByteArrayView kind, QByteArray* aside,
                const ItemIdentity& onFs, int tries, const std::function<void(const QByteArray&)>& beforeTry) {
  return moveToPrivateAt(
      folderFd, name, [kind] { return temporaryName(kind); }, aside, onFs, tries, beforeTry);
}

bool flagsKnownRefused(const ItemIdentity& onFs) { return knownRefused(onFs, &Facts::noReplace); }

bool WaitingAside::hold(int folderFd, const QByteArray& aside, const QByteArray& name) {
  if (folder_ < 0 || callerFd_ != folderFd) {
    release();
    folder_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (folder_ < 0) return false;
    callerFd_ = folderFd;
  }
  aside_ = aside;
  name_ = name;
  return true;
}

int WaitingAside::renameOver(int folderFd, const QByteArray& name) {
  if (!inFolder(folderFd)) return EINVAL;
  return ::renameat(folderFd, name.constData(), folder_, aside_.constData()) == 0 ? 0 : errno;
}

void WaitingAside::forget() {
  aside_.clear();
  name_.clear();
}

int WaitingAside::release(QByteArray* left) {
  if (left) left->clear();
  int err = 0;
  if (waiting() && ::unlinkat(folder_, aside_.constData(), 0) != 0) {
    err = errno;
    if (movePrivateNoReplaceAt(folder_, aside_, folder_, name_) != 0 && left) *left = aside_;
  }
  forget();
  if (folder_ >= 0) ::close(folder_);
  folder_ = callerFd_ = -1;
  return err;
}

int moveBesideAt(int folderFd, const QByteArray& name, const QByteArray& besideOf, QByteArrayView kind,
                 QByteArray* aside, const ItemIdentity& onFs, int tries) {
  return moveToPrivateAt(
      folderFd, name, [&] { return besideName(besideOf, kind); }, aside, onFs, tries, {});
}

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
      removeOursAt(folderFd, ours, oursMade);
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
  int fd = -1;
  int err = 0;
  *temporary = makeUnderTemporaryName(
      kind,
      [&](const QByteArray& n) {
        fd = ::openat(folderFd, n.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
        return fd < 0 ? errno : 0;
      },
      &err);
  return temporary->isEmpty() ? -err : fd;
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
  if (err != 0) removeOursAt(folderFd, temporary, m.expected);
  return err;
}

void removeOursAt(int folderFd, const QByteArray& name, const ItemIdentity& made) {
  struct stat st;
  if (!name.isEmpty() && lookAt(folderFd, name, &st) == 0 && made.matches(st) && !S_ISDIR(st.st_mode))
    ::unlinkat(folderFd, name.constData(), 0);
}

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

bool namesOwnNumbers(int dir, const ItemIdentity& onFs) {
  const Known known = FileSystems::instance().of(onFs).linkNumber;
  if (known != Known::Unknown) return known == Known::No;
  const bool follows = probeLinkNumber(dir);
  learn(onFs, &Facts::linkNumber, follows);
  return !follows;
}

bool sameItemAt(int dirA, const QByteArray& a, int dirB, const QByteArray& b) {
  struct stat x, y;
  return lookAt(dirA, a, &x) == 0 && lookAt(dirB, b, &y) == 0 && identityOfStat(x).matches(y);
}

namespace detail {

void forgetFileSystems() { FileSystems::instance().forget(); }

void setWithoutUnnamedFiles(bool without) { g_withoutUnnamed.store(without, std::memory_order_relaxed); }

int moveByWayAroundAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved* moved) {
  Moved none;
  Moved& m = moved ? *moved : none;
  m.landed = {};
  m.strayed.clear();
  return wayAround(fromDir, from, toDir, to, MovedKind::Unknown, m, false, false);
}

int takePlaceByLinkAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                      const struct stat& seen, QByteArray* left) {
  if (left) left->clear();
  const auto failed = [&](int err) {
    removeOursAt(folderFd, ours, oursMade);
    return err;
  };
  if (S_ISDIR(seen.st_mode)) return failed(EISDIR);
  struct stat now;
  if (const int err = lookAgain(folderFd, name, seen, &now)) return failed(err);
  // The old item first gets a second name beside its own (a link refuses a
  // name taken): from then on, whatever happens, it stands whole somewhere.
  int err = 0;
  const QByteArray beside = firstFreeName(
      [&] { return besideName(name, kFormerKind, oursMade); },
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
  if (lookAgain(folderFd, name, seen) != 0) {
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
