#include "platform/FsWays.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/ClaimRecord.h"
#include "platform/Fd.h"
#include "platform/Looks.h"
#include "platform/PutAside.h"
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
  Known localDisk = Known::Unknown;   // its type is a local disk's (numbers follow, flags taken)
  // The mounts where all this was learned: a device number is given again to
  // the next file system mounted once one is unmounted (a FUSE file system's,
  // say), and what one told must not weaken the checks on the other.
  std::vector<quint64> mounts;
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
  template <class T>
  void learn(const ItemIdentity& on, T Facts::*fact, T value) {
    if (!on.known()) return;
    const std::lock_guard<std::mutex> lock(m_);
    for (Facts& f : facts_)
      if (f.fs == on.fileSystemKey()) {
        f.*fact = value;
        return;
      }
    Facts f;
    f.fs = on.fileSystemKey();
    f.*fact = value;
    facts_.push_back(f);
  }
  // Folders where a probe could not be made (a folder the user may not
  // write): not tried again there, and nothing learned of their file system.
  bool probeRefusedIn(const ItemIdentity& folder) {
    const std::lock_guard<std::mutex> lock(m_);
    for (const ItemIdentity& f : probeRefused_)
      if (f.matches(folder)) return true;
    return false;
  }
  void refuseProbeIn(const ItemIdentity& folder) {
    const std::lock_guard<std::mutex> lock(m_);
    if (folder.known()) probeRefused_.push_back(folder);
  }
  // The facts learned on one mount hold for another of the same device only
  // once learned there too: on a mount not met yet, they are forgotten.
  void meetMount(const ItemIdentity& on, quint64 mount) {
    if (!on.known()) return;
    const std::lock_guard<std::mutex> lock(m_);
    for (Facts& f : facts_)
      if (f.fs == on.fileSystemKey()) {
        if (std::find(f.mounts.begin(), f.mounts.end(), mount) != f.mounts.end()) return;
        if (f.mounts.empty()) {
          f.mounts.push_back(mount);
          return;
        }
        f = Facts{};
        f.fs = on.fileSystemKey();
        f.mounts.assign(1, mount);
        return;
      }
  }
  // A mount where what was learned before holds as well.
  void addMount(const ItemIdentity& on, quint64 mount) {
    const std::lock_guard<std::mutex> lock(m_);
    for (Facts& f : facts_)
      if (f.fs == on.fileSystemKey() && std::find(f.mounts.begin(), f.mounts.end(), mount) == f.mounts.end())
        f.mounts.push_back(mount);
  }
  void forget() {
    const std::lock_guard<std::mutex> lock(m_);
    facts_.clear();
    probeRefused_.clear();
  }

 private:
  std::mutex m_;
  std::vector<Facts> facts_;
  std::vector<ItemIdentity> probeRefused_;
};

bool knownRefused(const ItemIdentity& on, Known Facts::*fact) {
  return on.known() && FileSystems::instance().of(on).*fact == Known::No;
}

void learn(const ItemIdentity& on, Known Facts::*fact, bool yes) {
  // Read first: most calls confirm what is known, and need not write.
  FileSystems& all = FileSystems::instance();
  const Known value = yes ? Known::Yes : Known::No;
  if (on.known() && all.of(on).*fact != value) all.learn(on, fact, value);
}

// A hard link refused for this item or on this file system, not for its name:
// no links here (EOPNOTSUPP, ENOSYS, EPERM on some), too many (EMLINK), or
// a file the user does not own under fs.protected_hardlinks (EPERM).
bool linkRefused(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EMLINK; }

MovedKind kindOf(const struct stat& st) { return S_ISDIR(st.st_mode) ? MovedKind::Folder : MovedKind::NotFolder; }

// ---- What the numbers of a file system do ---------------------------------

// The local disks' own file systems keep one number for an item under all
// its names and take renameat2's flags, which their type tells without a
// probe.
bool localDiskType(int dir) {
  struct statfs s;
  if (::fstatfs(dir, &s) != 0) return false;
  switch (s.f_type) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// Whether a hard link made in `dir` has the number of the item it names: a
// new file of ours linked under a second private name, and the two compared.
// Both go at once. Unknown when either cannot be made (a folder the user may
// not write, a file system without hard links): a probe that could not look
// says nothing.
Known probeLinkNumber(int dir) {
  QByteArray first;
  Fd made(createTemporaryFileAt(dir, kProbeKind, 0600, &first));
  if (!made.ok()) return Known::Unknown;
  struct stat a;
  const bool read = ::fstat(made.get(), &a) == 0;
  made.reset();
  int err = 0;
  const QByteArray second = makeUnderTemporaryName(
      kProbeKind,
      [&](const QByteArray& n) {
        return ::linkat(dir, first.constData(), dir, n.constData(), 0) == 0 ? 0 : errno;
      },
      &err);
  struct stat b;
  const bool looked = read && !second.isEmpty() && lookAt(dir, second, &b) == 0;
  if (!second.isEmpty()) ::unlinkat(dir, second.constData(), 0);
  ::unlinkat(dir, first.constData(), 0);
  if (!looked) return Known::Unknown;
  return identityOfStat(a).matches(b) ? Known::Yes : Known::No;
}

// The mount `dir` lies on, without asking a FUSE file system anything: a
// number never given to another mount where the kernel has one (6.8 on),
// else its mount id. 0 when none can be read.
quint64 mountOf(int dir) {
  constexpr unsigned kMountIdUnique = 0x4000U;  // STATX_MNT_ID_UNIQUE
  struct statx sx;
  if (dir < 0 || ::statx(dir, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, kMountIdUnique, &sx) != 0) return 0;
  if (sx.stx_mask & kMountIdUnique) return sx.stx_mnt_id;
  if (::statx(dir, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &sx) != 0) return 0;
  return (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
}

// Whether the file system of `dir` (`onFs`: an item on it) is a local disk's,
// its type read once per mount. A block device's number names that device
// for as long as it is there: only the numbers the kernel hands out to file
// systems without one (major 0: FUSE, tmpfs, overlayfs) are given again.
bool localDisk(int dir, const ItemIdentity& onFs) {
  if (dir < 0) return FileSystems::instance().of(onFs).localDisk == Known::Yes;
  if (::major(dev_t(onFs.fileSystemKey())) == 0) FileSystems::instance().meetMount(onFs, mountOf(dir));
  const Known known = FileSystems::instance().of(onFs).localDisk;
  if (known != Known::Unknown) return known == Known::Yes;
  const bool local = localDiskType(dir);
  learn(onFs, &Facts::localDisk, local);
  if (::major(dev_t(onFs.fileSystemKey())) == 0) FileSystems::instance().addMount(onFs, mountOf(dir));
  return local;
}

Numbering numberingOfFs(int dir, const ItemIdentity& onFs, bool mayProbe) {
  FileSystems& all = FileSystems::instance();
  if (dir < 0 || !onFs.known()) return Numbering::Unknown;
  if (localDisk(dir, onFs)) return Numbering::FollowItems;
  const Known known = all.of(onFs).linkNumber;
  if (known != Known::Unknown) return known == Known::Yes ? Numbering::FollowItems : Numbering::OwnedByNames;
  if (!mayProbe) return Numbering::Unknown;
  const ItemIdentity folder = identityOfFd(dir);
  if (all.probeRefusedIn(folder)) return Numbering::Unknown;
  const Known probed = probeLinkNumber(dir);
  if (probed == Known::Unknown) {
    all.refuseProbeIn(folder);
    return Numbering::Unknown;
  }
  learn(onFs, &Facts::linkNumber, probed == Known::Yes);
  return probed == Known::Yes ? Numbering::FollowItems : Numbering::OwnedByNames;
}

// Whether the new name `linked` (just linked in `dir`) and the item `item`
// can be compared by their numbers on this file system: a link that kept the
// item's number shows that they can; otherwise either the file system gives
// each name its own number, or the old name held another item.
bool linkKeepsNumber(int dir, const ItemIdentity& item, const ItemIdentity& linked) {
  return item.matches(linked) || numberingOfFs(dir, item, true) == Numbering::FollowItems;
}

// ---- Moves to a private name ------------------------------------------------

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

// What stands under our private name `aside` goes back under `name` of the
// same folder, never replacing: a step of its own, made where renameat2's
// flags were just refused, which makes no other move. A file by a link
// (which refuses a taken name) and the private name's unlink (where that
// fails it stands under both, and the private name is said); a folder, or a
// file that cannot be linked, after a look that the name is free (the window
// of the table). 0, or errno and it stays under `aside`.
int putBackPrivate(int dir, const QByteArray& aside, const QByteArray& name, MovedKind kind, Moved& m) {
  if (kind != MovedKind::Folder) {
    if (::linkat(dir, aside.constData(), dir, name.constData(), 0) == 0) {
      if (::unlinkat(dir, aside.constData(), 0) != 0) leave(m, dir, aside);
      return 0;
    }
    if (!linkRefused(errno)) return errno;
  }
  struct stat st;
  if (lookAt(dir, name, &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(dir, aside.constData(), dir, name.constData()) == 0 ? 0 : errno;
}

// Our claim `made` under `name`, a name a user may know, goes the one way
// (PutAside.h): to a private name, proven ours there (the same number and
// kind, still bare, and where names own their numbers alike in all the file
// system keeps: a number proves nothing there), removed. Another item found
// there goes back under the name: our claim is gone. So does our folder
// with another's item put inside: it is theirs now. Where ours had to stay
// under the name, it is said and its record kept, for a later run; where
// anything had to stay under the private name, that name is said. True when
// the name is free again.
bool dropOurs(int dir, const QByteArray& name, const struct stat& made, Moved& m, RecordedClaim& record) {
  const ItemIdentity ours = identityOfStat(made);
  const auto stays = [&] {
    leave(m, dir, name);
    record.keep();
    return false;
  };
  QByteArray aside;
  if (const int err = moveAsideAt(dir, name, kRemovalKind, &aside, ours)) return err == ENOENT || stays();
  const bool ownNumbers = namesOwnNumbers(dir, ours);
  bool proven = false;
  const AsideEnd end = removeProvenAsideAt(
      dir, aside,
      [&](const struct stat& st) {
        proven = ours.matches(st) && sameKind(st, made) &&
                 (S_ISDIR(st.st_mode) || (st.st_size == 0 && st.st_nlink == 1)) && (!ownNumbers || alike(st, made));
        return proven;
      },
      [&](const struct stat* st) {
        return putBackPrivate(dir, aside, name, st ? kindOf(*st) : MovedKind::Unknown, m);
      });
  if (end.err == 0) return true;
  if (end.stays()) leave(m, dir, aside);
  else if (proven && end.err != ENOTEMPTY && end.err != EEXIST) stays();
  return false;
}

// A folder: the new name claimed by an empty folder of ours (mkdirat refuses
// a name taken), recorded (ClaimRecord.h), then the folder renamed over that
// claim, which a plain rename replaces only while it is an empty folder: an
// item put in its place with anything inside (or not a folder) makes the
// rename fail. The claim is taken back while it is still ours; one that
// could not be, or not even looked at, is said, and its record kept.
int moveFolderByClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m) {
  RecordedClaim record;
  if (const int err = record.begin(toDir, to)) return err;
  if (::mkdirat(toDir, to.constData(), 0700) != 0) return errno;
  atStep(Step::ClaimMade, toDir, to);
  struct stat claim;
  if (const int err = lookAt(toDir, to, &claim)) {
    leave(m, toDir, to);
    record.keep();
    return err;
  }
  int err = record.made(claim);
  if (err == 0) {
    atStep(Step::MoveClaimed, fromDir, from, to);
    if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
    err = errno;
  }
  return dropOurs(toDir, to, claim, m, record) ? err : EEXIST;
}

// A file that cannot be linked (a file system without hard links, or a file
// of another user under fs.protected_hardlinks), under our private name
// `from`: the new name is claimed by an empty file of ours (O_EXCL refuses a
// name taken), recorded, checked, and the file renamed over it. Only an item
// renamed over our claim between that check and the rename would be
// replaced: the one window of this way.
int moveFileOverClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m) {
  RecordedClaim record;
  if (const int err = record.begin(toDir, to)) return err;
  struct stat made;
  {
    Fd claim(::openat(toDir, to.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!claim.ok()) return errno;
    if (::fstat(claim.get(), &made) != 0) {
      const int err = errno;
      leave(m, toDir, to);
      record.keep();
      return err;
    }
  }
  int err = record.made(made);
  if (err == 0) {
    atStep(Step::MoveClaimed, fromDir, from, to);
    struct stat now;
    err = lookAt(toDir, to, &now);
    // Another item renamed over the claim: ours is gone, and the name is
    // taken. Where names own their numbers another program's item keeps the
    // claim's number: it must also be all ours was made (alike: empty too).
    if (err == 0 && (!sameItemAndKind(now, made) || !alike(now, made))) return EEXIST;
    if (err == 0) {
      if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
      err = errno;
    }
  }
  return dropOurs(toDir, to, made, m, record) ? err : EEXIST;
}

// ---- A file's move ---------------------------------------------------------
//
// Its old name leaves first, for a private name: a rename takes the item
// whole whatever the file system does with its numbers, and a save that lands
// under the old name afterwards stands there, beside it, never taken for it.
// Under the private name, looked at afresh (no cache answers for a name just
// made), it is checked to be the item seen; then it is linked under its new
// name (linkat refuses a name taken), so the new name holds what left the
// old name: no look has to tell that. Then the private name goes. Each step
// below is one function, which fails by one return.

// A move of a file as it goes: the names, the item seen, what each step learns.
struct FileMove {
  int fromDir, toDir;
  const QByteArray &from, &to;
  const struct stat& seen;
  Moved& m;
  ItemIdentity item;       // the item seen
  bool ownNumbers;         // names own their numbers here (or it cannot be told)
  QByteArray departed{};   // the private name the old name left for
  struct stat atDeparted{};  // what stands there, checked
};

// Where old names wait in this run of moves, for this file: one with no
// other name, where links keep their numbers (two names of one item told).
WaitingAside* waitingFor(const FileMove& f) {
  return !f.ownNumbers && f.seen.st_nlink == 1 && f.m.folder.known() ? f.m.waiting : nullptr;
}

// The private name goes back under the old name; where it cannot, it is said.
void putBackDeparted(FileMove& f) {
  if (putBackPrivate(f.fromDir, f.departed, f.from, MovedKind::NotFolder, f.m) != 0)
    leave(f.m, f.fromDir, f.departed);
}

// The old name leaves for a private name: by a rename over the old name of
// the file moved before it in this folder, which waits there (and so goes),
// else to a new private name. Gone meanwhile: the item did not move.
int depart(FileMove& f) {
  WaitingAside* const w = waitingFor(f);
  if (w && w->waitsIn(f.m.folder)) {
    const QByteArray before = w->name();
    if (w->renameOver(f.from, &f.departed) == 0) return 0;
    QByteArray left;
    if (w->release(&left) != 0) leave(f.m, f.fromDir, left.isEmpty() ? before : left);
  }
  const int err = moveAsideAt(f.fromDir, f.from, kRemovalKind, &f.departed, f.item);
  return err == ENOENT ? ESTALE : err;
}

// What left the old name is the item seen: its number (a rename keeps it on
// every file system), its kind, and where names own their numbers what the
// file system keeps of the item. Anything else goes back.
int checkDeparted(FileMove& f) {
  atStep(Step::MoveDeparted, f.fromDir, f.from, f.departed);
  if (lookAt(f.fromDir, f.departed, &f.atDeparted) == 0 && sameKind(f.atDeparted, f.seen) &&
      f.item.matches(f.atDeparted) && (!f.ownNumbers || alike(f.atDeparted, f.seen)))
    return 0;
  putBackDeparted(f);
  return ESTALE;
}

// The item, checked under its private name, is linked under its new name;
// where it cannot be linked, renamed over a claim. Refused: it goes back.
int linkNew(FileMove& f) {
  atStep(Step::MoveChecked, f.fromDir, f.from, f.departed);
  if (::linkat(f.fromDir, f.departed.constData(), f.toDir, f.to.constData(), 0) == 0) return 0;
  int err = errno;
  if (linkRefused(err)) {
    err = moveFileOverClaim(f.fromDir, f.departed, f.toDir, f.to, f.m);
    if (err == 0) {
      f.departed.clear();  // renamed: the new name is its only one
      return 0;
    }
  }
  putBackDeparted(f);
  return err;
}

// Where names own their numbers the new name has one of its own, read now
// (the caller follows the item by it); unread, the caller reads it again.
// Renamed over the claim, the item took the new name whole: moved, whatever
// is seen there now. Linked, the item's private name is the one sure to hold
// it: a new name found otherwise (taken from under our link, or a cache's
// stale answer for it) sends it back under its old name, and that new name,
// which may still hold our link, is said.
int readLanded(FileMove& f) {
  f.m.atNew = f.atDeparted;
  f.m.newLooked = true;
  if (!f.ownNumbers) return 0;
  atStep(Step::MoveLanding, f.toDir, f.to, f.departed);
  struct stat st;
  const int look = lookAt(f.toDir, f.to, &st);
  if (look == 0 && sameKind(st, f.atDeparted) && alike(st, f.atDeparted)) {
    f.m.landed = identityOfStat(st);
    f.m.atNew = st;
    return 0;
  }
  f.m.newLooked = false;
  if ((look != 0 && look != ENOENT) || f.departed.isEmpty()) return 0;  // moved, and not to be seen now
  putBackDeparted(f);
  if (look == 0) leave(f.m, f.toDir, f.to);
  return EEXIST;
}

// The item stands under its new name; its private name, a second name now,
// goes: it waits for the next move of the run, or is unlinked; where it
// cannot go it is said.
void dropDeparted(FileMove& f) {
  if (f.departed.isEmpty()) return;
  atStep(Step::MoveLinked, f.fromDir, f.from, f.departed);
  WaitingAside* const w = waitingFor(f);
  if (w && w->hold(f.fromDir, f.m.folder, f.departed, f.from)) return;
  if (::unlinkat(f.fromDir, f.departed.constData(), 0) != 0) leave(f.m, f.fromDir, f.departed);
}

int moveFile(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, const struct stat& seen,
             Moved& m) {
  const ItemIdentity item = identityOfStat(seen);
  FileMove f{fromDir, toDir, from, to, seen, m, item, namesOwnNumbers(fromDir, item)};
  if (const int err = depart(f)) return err;
  if (const int err = checkDeparted(f)) return err;
  if (const int err = linkNew(f)) return err;
  if (const int err = readLanded(f)) return err;
  dropDeparted(f);
  return 0;
}

// A file of ours under the private name `from`: linked under its new name
// (or renamed over a claim), and the private name unlinked; one that cannot
// go is said.
int movePrivateFile(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, const struct stat& seen,
                    Moved& m) {
  if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) != 0)
    return linkRefused(errno) ? moveFileOverClaim(fromDir, from, toDir, to, m) : errno;
  struct stat st;
  if (namesOwnNumbers(fromDir, identityOfStat(seen)) && lookAt(toDir, to, &st) == 0) m.landed = identityOfStat(st);
  if (::unlinkat(fromDir, from.constData(), 0) != 0) leave(m, fromDir, from);
  return 0;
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
  if (kind == MovedKind::Folder && !m.expected.known()) return moveFolderByClaim(fromDir, from, toDir, to, m);
  // The caller's look stands for ours for a file, which is checked again once
  // its name has left; a folder's rename over the claim is not, so it is
  // looked at now.
  const bool taken = m.seen && !S_ISDIR(m.seen->st_mode);
  struct stat looked;
  if (!taken && lookAt(fromDir, from, &looked) != 0) return errno;
  const struct stat& seen = taken ? *m.seen : looked;
  if (m.expected.known() && !m.expected.matches(seen)) return ESTALE;
  const int err = S_ISDIR(seen.st_mode) ? moveFolderByClaim(fromDir, from, toDir, to, m)
                  : fromPrivate         ? movePrivateFile(fromDir, from, toDir, to, seen, m)
                                        : moveFile(fromDir, from, toDir, to, seen, m);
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

AsideBack putBackUnder(int folderFd, const QByteArray& aside, const QByteArray& name) {
  return [=](const struct stat* st) {
    const MovedKind kind = !st ? MovedKind::Unknown : kindOf(*st);
    return movePrivateNoReplaceAt(folderFd, aside, folderFd, name, kind);
  };
}

bool flagsKnownRefused(const ItemIdentity& onFs) { return knownRefused(onFs, &Facts::noReplace); }

bool flagsMayBeRefused(int dir, const ItemIdentity& onFs) {
  return FileSystems::instance().of(onFs).noReplace != Known::Yes && !localDisk(dir, onFs);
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
  if (err != 0) removeOursAt(folderFd, temporary, m.expected);
  return err;
}

void removeOursAt(int folderFd, const QByteArray& name, const ItemIdentity& made) {
  struct stat st;
  if (!name.isEmpty() && lookAt(folderFd, name, &st) == 0 && made.matches(st) && !S_ISDIR(st.st_mode))
    ::unlinkat(folderFd, name.constData(), 0);
}

Numbering numberingOf(int dir, const ItemIdentity& onFs, bool mayProbe) { return numberingOfFs(dir, onFs, mayProbe); }

bool namesOwnNumbers(int dir, const ItemIdentity& onFs) {
  return numberingOfFs(dir, onFs, true) != Numbering::FollowItems;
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
