#include "platform/FsWays.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Fd.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "platform/WaitingAside.h"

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

// Where a way around had to leave an item under a name the user did not give.
void leave(Moved& m, int dir, const QByteArray& name) { m.left.push_back({dir, name}); }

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

// What stands under our private name `aside` goes back under `name` of the
// same folder, never replacing: a step of its own, made where renameat2's
// flags were just refused, which makes no other move. A file by a link
// (which refuses a taken name) and the private name's unlink (where that
// fails it stands under both, and the private name is said); a folder over a
// claim; a file that cannot be linked after a look that the name is free
// (the window of the table). 0, or errno and it stays under `aside`.
int putBackPrivate(int dir, const QByteArray& aside, const QByteArray& name, MovedKind kind, Moved& m) {
  if (kind == MovedKind::Folder) return moveFolderByClaim(dir, aside, dir, name);
  if (::linkat(dir, aside.constData(), dir, name.constData(), 0) == 0) {
    if (::unlinkat(dir, aside.constData(), 0) != 0) leave(m, dir, aside);
    return 0;
  }
  if (!linkRefused(errno)) return errno;
  struct stat st;
  if (lookAt(dir, name, &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(dir, aside.constData(), dir, name.constData()) == 0 ? 0 : errno;
}

// Our item `made` (a link or a claim of ours) under `name`, a name a user
// may know: it leaves by a rename to a private name, is checked there and
// unlinked; another item found there goes back under the name. What could
// not go, or go back, is said.
void dropOurs(int dir, const QByteArray& name, const struct stat& made, Moved& m) {
  const ItemIdentity ours = identityOfStat(made);
  QByteArray aside;
  if (const int err = moveAsideAt(dir, name, kRemovalKind, &aside, ours)) {
    if (err != ENOENT) leave(m, dir, name);  // ours may stand there still
    return;
  }
  struct stat st;
  if (lookAt(dir, aside, &st) != 0) {
    if (errno != ENOENT) leave(m, dir, aside);
    return;
  }
  const bool isOurs = ours.matches(st) && sameKind(st, made);
  if (isOurs && ::unlinkat(dir, aside.constData(), S_ISDIR(made.st_mode) ? AT_REMOVEDIR : 0) == 0) return;
  const bool back = putBackPrivate(dir, aside, name, kindOf(st), m) == 0;
  if (isOurs || !back) leave(m, dir, back ? name : aside);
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
  dropOurs(toDir, to, made, m);
  return err;
}

// ---- A file's move by a link ----------------------------------------------
//
// The file read as `seen` under `from` is linked under `to` (which refuses a
// name taken) and the link checked; then the old name leaves by a rename to
// a private name, is checked there and only then unlinked: never by its own
// name, where another program's save may have landed meanwhile. Once the
// link is checked the file is moved: a save found under the old name goes
// back there. Each step below is one function, which fails by one return.

// A move by a link as it goes: the names, the item seen, what each step learns.
struct LinkMove {
  int fromDir, toDir;
  const QByteArray &from, &to;
  const struct stat& seen;
  Moved& m;
  ItemIdentity item;    // the item seen
  struct stat atTo {};  // the new name, as linked
  ItemIdentity linked{};  // its identity there
  bool numbered = true;  // a link keeps the item's number on this file system
  QByteArray departed{};  // the private name the old name left for
};

// Whether `st` (another name, looked at) holds the item our link holds.
bool holdsLinked(const LinkMove& l, const struct stat& st) {
  return sameKind(st, l.atTo) && (l.numbered ? l.linked.matches(st) : alike(st, l.atTo));
}

// The new name, just linked, must hold the item seen. Otherwise either the
// old name held another item when it was linked (it holds it still: our link
// is a second name of it, and goes: ESTALE), or another program has already
// put its own item in place of our link (it stays: EEXIST).
int checkLink(LinkMove& l) {
  if (lookAt(l.toDir, l.to, &l.atTo) != 0) {
    // Taken away already; or it cannot be seen, and our link may stand there still.
    if (errno != ENOENT) leave(l.m, l.toDir, l.to);
    return ESTALE;
  }
  l.linked = identityOfStat(l.atTo);
  l.numbered = linkKeepsNumber(l.toDir, l.item, l.linked);
  if (sameKind(l.atTo, l.seen) && (l.numbered ? l.item.matches(l.linked) : alike(l.atTo, l.seen))) return 0;
  struct stat atFrom;
  if (lookAt(l.fromDir, l.from, &atFrom) != 0 || !holdsLinked(l, atFrom)) return EEXIST;
  dropOurs(l.toDir, l.to, l.atTo, l.m);
  return ESTALE;
}

// The private name our item stood under goes back under the old name; where
// it cannot, it is said. True when it went back.
bool putBackDeparted(LinkMove& l) {
  if (putBackPrivate(l.fromDir, l.departed, l.from, MovedKind::NotFolder, l.m) == 0) return true;
  leave(l.m, l.fromDir, l.departed);
  return false;
}

// Where old names wait in this run of moves, for this file: one with no
// other name, where links keep their numbers (two names of one item told).
WaitingAside* waitingFor(const LinkMove& l) {
  return l.numbered && l.seen.st_nlink == 1 && l.m.folder.known() ? l.m.waiting : nullptr;
}

// The old name, checked under the private name, goes: it waits for the next
// move of the run, or is unlinked. Else it goes back, and the move is undone.
int dropDeparted(LinkMove& l, const struct stat& atNew) {
  atStep(Step::MoveChecked, l.fromDir, l.from, l.departed);
  WaitingAside* const w = waitingFor(l);
  if ((w && w->hold(l.fromDir, l.m.folder, l.departed, l.from)) ||
      ::unlinkat(l.fromDir, l.departed.constData(), 0) == 0) {
    l.m.landed = l.linked;
    l.m.atNew = atNew;
    l.m.newLooked = true;
    return 0;
  }
  const int err = errno;
  if (putBackDeparted(l)) dropOurs(l.toDir, l.to, l.atTo, l.m);
  return err;
}

// What left the old name, read as `st` under the private name, is the item
// linked. Where names own their numbers, the private name kept the old
// name's number, and the two names of one file on the server look alike
// (`atNew`: the new name as it is now).
bool departedIsItem(const LinkMove& l, const struct stat& st, const struct stat& atNew) {
  if (!sameKind(st, l.seen)) return false;
  return l.numbered ? l.linked.matches(st) : l.item.matches(st) && alike(st, atNew);
}

// The old name has left for the private name. What stands there is the item
// linked: it goes, while the new name still holds our link (another program
// that took it away leaves the item under its old name, never only under
// theirs). Anything else is another program's, put under the old name since
// the link (an editor's save): it goes back, never replacing, and the move is
// done, as a rename that came just before that save would have left it.
int settle(LinkMove& l) {
  struct stat st, now;
  const int look = lookAt(l.fromDir, l.departed, &st) == 0 ? 0 : errno;
  const int lookNew = lookAt(l.toDir, l.to, &now) == 0 ? 0 : errno;
  const bool newHolds = lookNew == 0 && sameKind(now, l.atTo) && l.linked.matches(now);
  if (look == 0 && departedIsItem(l, st, newHolds ? now : l.atTo)) {
    if (newHolds) return dropDeparted(l, now);
    if (putBackDeparted(l) && lookNew != 0 && lookNew != ENOENT) leave(l.m, l.toDir, l.to);  // unseen: ours still?
    return EEXIST;
  }
  if (look == 0 ? putBackPrivate(l.fromDir, l.departed, l.from, kindOf(st), l.m) != 0 : look != ENOENT)
    leave(l.m, l.fromDir, l.departed);
  l.m.landed = l.linked;
  return 0;
}

// The old name leaves for a private name: by a rename over the old name
// waiting in its folder in a run of moves, else to a new private name. When
// it cannot (the old name gone meanwhile, moved or removed by another
// program, or not ours to rename) the item did not move, and our link goes.
int leaveOldName(LinkMove& l) {
  WaitingAside* const w = waitingFor(l);
  if (w && w->waitsIn(l.m.folder)) {
    const QByteArray before = w->name();
    if (w->renameOver(l.from, &l.departed) == 0) return 0;
    QByteArray left;
    if (w->release(&left) != 0) leave(l.m, l.fromDir, left.isEmpty() ? before : left);
  }
  const int err = moveAsideAt(l.fromDir, l.from, kRemovalKind, &l.departed, l.item);
  if (err == 0) return 0;
  dropOurs(l.toDir, l.to, l.atTo, l.m);
  return err == ENOENT ? ESTALE : err;
}

// The old name is a private name of ours: unlinked as it is. Where it cannot
// go, our link goes, and the item stays under the private name.
int unlinkPrivate(LinkMove& l) {
  if (::unlinkat(l.fromDir, l.from.constData(), 0) == 0) {
    l.m.landed = l.linked;
    return 0;
  }
  const int err = errno;
  dropOurs(l.toDir, l.to, l.atTo, l.m);
  return err;
}

int moveFileByLink(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, const struct stat& seen,
                   bool fromPrivate, Moved& m) {
  if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) != 0)
    return linkRefused(errno) ? moveFileOverClaim(fromDir, from, toDir, to, m) : errno;
  LinkMove l{fromDir, toDir, from, to, seen, m, identityOfStat(seen)};
  if (const int err = checkLink(l)) return err;
  atStep(Step::MoveLinked, fromDir, from, to);
  if (fromPrivate) return unlinkPrivate(l);
  if (const int err = leaveOldName(l)) return err;
  atStep(Step::MoveDeparted, fromDir, from, l.departed);
  return settle(l);
}

// ---- A move -------------------------------------------------------------------

void resetOut(Moved& m) {
  m.landed = {};
  m.newLooked = false;
  m.left.clear();
}

// `refused`: renameat2 has just answered that it may not take its flag here.
int wayAround(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind, Moved& m,
              bool fromPrivate, bool refused) {
  if (kind == MovedKind::Folder && !m.expected.known()) return moveFolderByClaim(fromDir, from, toDir, to);
  // The caller's look stands for ours for a file, whose link is checked; a
  // folder's rename over the claim is not, so it is looked at now.
  const bool taken = m.seen && !S_ISDIR(m.seen->st_mode);
  struct stat looked;
  if (!taken && lookAt(fromDir, from, &looked) != 0) return errno;
  const struct stat& seen = taken ? *m.seen : looked;
  if (m.expected.known() && !m.expected.matches(seen)) return ESTALE;
  const int err = S_ISDIR(seen.st_mode) ? moveFolderByClaim(fromDir, from, toDir, to)
                                        : moveFileByLink(fromDir, from, toDir, to, seen, fromPrivate, m);
  // The way around worked: the refusal was the file system's, not the names'.
  if (err == 0 && refused) learn(identityOfStat(seen), &Facts::noReplace, false);
  return err;
}

int move(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind, Moved* moved,
         bool fromPrivate) {
  Moved none;
  Moved& m = moved ? *moved : none;
  resetOut(m);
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
  resetOut(m);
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

// ---- The waiting name (WaitingAside.h) ------------------------------------
// Here, with the ways: its put-back is the no-replace move of a private name.

bool WaitingAside::hold(int folderFd, const ItemIdentity& folder, const QByteArray& aside, const QByteArray& name) {
  if (!folder.known() || (waiting() && !folder_.matches(folder))) return false;
  if (fd_ < 0 || !folder_.matches(folder)) {
    letGo();
    fd_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) return false;
    folder_ = folder;
  }
  aside_ = aside;
  name_ = name;
  return true;
}

int WaitingAside::renameOver(const QByteArray& name, QByteArray* aside) {
  if (!waiting()) return EINVAL;
  if (::renameat(fd_, name.constData(), fd_, aside_.constData()) != 0) return errno;
  *aside = std::exchange(aside_, {});
  name_.clear();
  return 0;
}

void WaitingAside::letGo() {
  aside_.clear();
  name_.clear();
  folder_ = {};
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int WaitingAside::release(QByteArray* left) {
  if (left) left->clear();
  int err = 0;
  if (waiting() && ::unlinkat(fd_, aside_.constData(), 0) != 0) {
    err = errno;
    if (movePrivateNoReplaceAt(fd_, aside_, fd_, name_) != 0 && left) *left = aside_;
  }
  letGo();
  return err;
}

}  // namespace platform
