#include "platform/Leftovers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ClaimRecord.h"
#include "platform/Fd.h"
#include "platform/FolderEntries.h"
#include "platform/FileSystemFacts.h"
#include "platform/HeldFolder.h"
#include "platform/Looks.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PrivateMoves.h"
#include "platform/PutAside.h"
#include "platform/TemporaryNames.h"

namespace platform {

namespace {

// The kinds of the names a kill leaves that are proven here (FsWays.h). The
// program's other temporaries hold nothing of the user's and go by their own
// clean-ups.
bool handled(QByteArrayView kind) {
  for (QByteArrayView k : {kProbeKind, kClaimKind, kRemovalKind, kFormerKind, kCaseKind})
    if (kind == k) return true;
  return false;
}

// The folder being cleared: its whole listing and what its file system's
// numbers do, each read at most once, when first needed.
class FolderAtHand {
 public:
  explicit FolderAtHand(int dir) : dir_(dir) {}
  int fd() const { return dir_; }
  // The listing, read afresh from the file system the first time.
  const std::vector<FolderEntry>& entries() {
    if (!read_) entries_ = folderEntries(dir_);
    read_ = true;
    return entries_;
  }
  // Whether the file system lists `name` now.
  bool listed(const QByteArray& name) {
    for (const FolderEntry& e : entries())
      if (e.name == name) return true;
    return false;
  }
  // Whether numbers follow the items there: a probe, the first time, as for
  // any command that changes the folder.
  bool numbersFollow(const struct stat& onFs) {
    if (!asked_) follow_ = numberingOf(dir_, identityOfStat(onFs), true) == Numbering::FollowItems;
    asked_ = true;
    return follow_;
  }

 private:
  int dir_;
  bool read_ = false, asked_ = false, follow_ = false;
  std::vector<FolderEntry> entries_;
};

// The size of the open file `fd`, asked of the file system afresh; -1 when
// it is not a regular file or cannot be asked.
off_t freshSize(int fd) {
  struct statx sx;
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_SIZE, &sx) != 0 || !S_ISREG(sx.stx_mode))
    return -1;
  return off_t(sx.stx_size);
}

// Up to `n` bytes at `out`, as many reads as it takes: how many, or -1.
ssize_t readUpTo(int fd, char* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += size_t(r);
  }
  return ssize_t(got);
}

// The same bytes, `size` of them, in the regular files under two names of
// the folder, read past every cache: each file's size asked of the file
// system once it is open, its bytes read directly (O_DIRECT), never from
// the kernel's page cache, which a FUSE mount with kernel_cache keeps across
// opens whatever the server holds now. A file system that refuses such a
// read proves nothing.
bool sameBytes(int dir, const QByteArray& a, const QByteArray& b, off_t size) {
  const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_DIRECT;
  Fd fa(::openat(dir, a.constData(), flags)), fb(::openat(dir, b.constData(), flags));
  if (!fa.ok() || !fb.ok() || freshSize(fa.get()) != size || freshSize(fb.get()) != size) return false;
  // Whole aligned blocks, as a direct read may ask.
  constexpr size_t kBlock = 1 << 16;
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  const std::unique_ptr<char, Free> x(static_cast<char*>(std::aligned_alloc(4096, kBlock)));
  const std::unique_ptr<char, Free> y(static_cast<char*>(std::aligned_alloc(4096, kBlock)));
  if (!x || !y) return false;
  for (off_t left = size;;) {
    const ssize_t n = readUpTo(fa.get(), x.get(), kBlock);
    if (n < 0 || readUpTo(fb.get(), y.get(), kBlock) != n || std::memcmp(x.get(), y.get(), size_t(n)) != 0)
      return false;
    left -= n;
    if (n < ssize_t(kBlock)) return left == 0;  // both at their end, together
  }
}

// Where numbers follow the items: a name of the user's in the folder (not
// one of the program's) holds the item `st` found under `self` too.
bool aUserNameHolds(FolderAtHand& folder, const QByteArray& self, const struct stat& st) {
  const std::vector<FolderEntry>& entries = folder.entries();
  // The listing's numbers sift the names only where they are the items' own
  // (a FUSE file system may give others): the entry of `self` tells.
  bool numbersListed = false;
  for (const FolderEntry& e : entries)
    if (e.name == self) numbersListed = e.number == st.st_ino;
  for (const FolderEntry& e : entries) {
    if (e.name == self || (numbersListed && e.number != st.st_ino) || programNameOf(e.name)) continue;
    if (freshlyHoldsSeenAt(folder.fd(), e.name, st) == 0) return true;  // listed just now
  }
  return false;
}

// Whether the item `st` under the dead run's name `name` is a second name of
// an item a name of the user's holds. Every look it rests on is a fresh one.
bool secondName(FolderAtHand& folder, const QByteArray& name, const ProgramName& p, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return false;
  // The user's name it stands beside, whole: a cut one may be another's.
  const bool besideKnown = !p.beside.isEmpty() && !p.besideCut;
  const QByteArray beside = p.beside.toByteArray();
  const int dir = folder.fd();
  if (folder.numbersFollow(st)) {
    struct stat now;
    if (freshlyHoldsSeenAt(dir, name, st, &now) != 0 || now.st_nlink < 2) return false;
    return (besideKnown && folder.listed(beside) && freshlyHoldsSeenAt(dir, beside, now) == 0) ||
           aUserNameHolds(folder, name, now);
  }
  // Numbers tell nothing here: only the very name it stands beside, holding
  // a file alike with the same bytes, which is all the user could lack. A
  // link is never proven so: such a file system answers its target, as its
  // listings and looks, from a cache of its own that no look reaches.
  struct stat b;
  return S_ISREG(st.st_mode) && besideKnown && folder.listed(beside) && freshLookAt(dir, beside, &b) == 0 &&
         sameKind(b, st) && alike(b, st) && sameBytes(dir, name, beside, st.st_size);
}

// A dead run's private name, proven by the caller and known to no other
// program: unlinked by that name, with no look of its own.
bool unlinkPrivate(int dir, const QByteArray& name, const struct stat& st) {
  return ::unlinkat(dir, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0;
}

// ---- Claims ------------------------------------------------------------------

// A record's bytes, or the errno of a read that failed (a short one: EIO).
struct RecordRead {
  QByteArray bytes;
  int err = 0;
};
RecordRead readRecord(int dir, const QByteArray& name) {
  Fd fd(::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return {{}, errno};
  if (!S_ISREG(st.st_mode) || st.st_size > 4 * NAME_MAX) return {{}, EINVAL};
  QByteArray bytes(qsizetype(st.st_size), '\0');
  const ssize_t n = ::read(fd.get(), bytes.data(), size_t(bytes.size()));
  if (n < 0) return {{}, errno};
  return n == bytes.size() ? RecordRead{bytes, 0} : RecordRead{{}, EIO};
}

// An item with nothing in it: a file with one name and no bytes, or a folder
// that lists nothing (itself, `st`, opened under `name`). What a claim is.
bool bare(int dir, const QByteArray& name, const struct stat& st) {
  if (S_ISREG(st.st_mode)) return emptyFile(st);
  if (!S_ISDIR(st.st_mode)) return false;
  Fd held(::openat(dir, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat now;
  bool readable = false;
  return held.ok() && ::fstat(held.get(), &now) == 0 && sameItemAndKind(now, st) &&
         folderEntries(held.get(), {}, &readable).empty() && readable;
}

// The claim the record names, found bare under that name with the number it
// recorded on its device, is the one made: its mode and change time to the
// nanosecond too, on a file system whose numbers follow the items.
bool claimProven(FolderAtHand& folder, const ClaimRecord& r, const struct stat& now) {
  return now.st_mode == r.claim.st_mode && now.st_ctim.tv_sec == r.claim.st_ctim.tv_sec &&
         now.st_ctim.tv_nsec == r.claim.st_ctim.tv_nsec && folder.numbersFollow(now);
}

// The proven claim `name` (read as `st`) goes: moved aside under a private
// name, checked there to be that very item and bare, removed (a folder by
// rmdir, which takes an empty one only); anything else goes back, and
// `*left` names the private name where anything stays.
bool removeClaim(int dir, const QByteArray& name, const struct stat& st, QByteArray* left) {
  QByteArray aside;
  if (moveAsideAt(dir, name, kRemovalKind, &aside, identityOfStat(st)) != 0) return false;
  const AsideEnd end = removeProvenAsideAt(
      dir, aside,
      [&](const struct stat& there) {
        return sameItemAndKind(there, st) && (S_ISDIR(there.st_mode) || emptyFile(there));
      },
      putBackUnder(dir, aside, name));
  *left = end.left;
  return end.err == 0;
}

// A dead run's claim record `record` (read as `st`): its claim goes where it
// is proven, and the record once the claim is gone. A claim that cannot be
// proven stays, said under its name, and so does its record, to say it again
// while the claim is there and bare. A record that cannot be read, or does
// not read as one, stays and is said: only an empty one (a kill before its
// first write) goes, as a probe does.
Leftover clearClaim(FolderAtHand& folder, const QByteArray& record, const struct stat& st, QByteArray* left) {
  const int dir = folder.fd();
  const auto recordGoes = [&] { return unlinkPrivate(dir, record, st) ? Leftover::Removed : Leftover::Left; };
  if (!S_ISREG(st.st_mode)) return Leftover::Left;
  if (emptyFile(st)) return recordGoes();
  const RecordRead read = readRecord(dir, record);
  const std::optional<ClaimRecord> r = read.err == 0 ? parseClaimRecord(read.bytes) : std::nullopt;
  if (!r) return Leftover::Left;
  // Looked at afresh: a claim the user filled behind a mount a moment ago
  // may still show empty in the kernel's cache.
  struct stat now;
  if (const int err = freshLookAt(dir, r->name, &now)) {
    if (err == ENOENT) return recordGoes();
    *left = r->name;
    return Leftover::Left;
  }
  // What the claim was is known only on its device: a remount gives
  // another number, and the numbers then prove nothing.
  const bool known = r->made && now.st_dev == r->claim.st_dev;
  // Renamed over, or replaced: the claim is gone. Filled since, it is the
  // user's now, who knows it is there.
  if ((known && !sameItemAndKind(now, r->claim)) || !bare(dir, r->name, now)) return recordGoes();
  QByteArray aside;
  if (known && claimProven(folder, *r, now) && removeClaim(dir, r->name, now, &aside)) return recordGoes();
  *left = aside.isEmpty() ? r->name : aside;
  return Leftover::Left;
}

// ---- One entry -------------------------------------------------------------------

Leftover clearOne(FolderAtHand& folder, const QByteArray& name, QByteArray* left) {
  const std::optional<ProgramName> p = programNameOf(name);
  if (!p || !handled(p->kind) || !runOver(*p)) return Leftover::NotOurs;
  const int dir = folder.fd();
  struct stat st;
  if (lookAt(dir, name, &st) != 0) return Leftover::NotOurs;  // gone meanwhile
  *left = name;
  if (p->kind == QByteArrayView(kClaimKind)) return clearClaim(folder, name, st, left);
  const bool proven = p->kind == QByteArrayView(kProbeKind)
                          ? S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_size == 0)
                          : secondName(folder, name, *p, st);
  return proven && unlinkPrivate(dir, name, st) ? Leftover::Removed : Leftover::Left;
}

}  // namespace

Leftover clearLeftoverAt(int folderFd, const QByteArray& name, QByteArray* left) {
  FolderAtHand folder(folderFd);
  QByteArray where;
  const Leftover r = clearOne(folder, name, &where);
  if (left) *left = r == Leftover::Left ? where : QByteArray();
  return r;
}

QStringList clearLeftoversAt(int folderFd, const QString& folderPath) {
  QStringList left;
  FolderAtHand folder(folderFd);
  const auto maybeOurs = [](QByteArrayView n) { return n.contains(".bm-"); };
  for (const FolderEntry& e : folderEntries(folderFd, maybeOurs)) {
    QByteArray where;
    if (clearOne(folder, e.name, &where) == Leftover::Left) left << joinPath(folderPath, decodeName(where));
  }
  return left;
}

void FolderSweep::meet(const HeldFolder& folder) {
  if (folder.ok() && done_.insert(folder.identity()).second) left_ << clearLeftoversAt(folder.fd(), folder.path());
}

}  // namespace platform
