#include "platform/Leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/ClaimRecord.h"
#include "platform/Fd.h"
#include "platform/FsWays.h"
#include "platform/HeldFolder.h"
#include "platform/Looks.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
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

struct Entry {
  QByteArray name;
  ino_t number;
};

// The folder's entries, read once; with `ofOursOnly`, those whose names may
// be the program's (most folders hold none).
std::vector<Entry> entriesOf(int folderFd, bool ofOursOnly) {
  std::vector<Entry> entries;
  Fd list(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* dir = list.ok() ? ::fdopendir(list.get()) : nullptr;
  if (!dir) return entries;
  list.release();
  while (const dirent* e = ::readdir(dir)) {
    const QByteArrayView n(e->d_name);
    if (n == "." || n == ".." || (ofOursOnly && !n.contains(".bm-"))) continue;
    entries.push_back({QByteArray(e->d_name), e->d_ino});
  }
  ::closedir(dir);
  return entries;
}

// The folder being cleared: its whole listing and what its file system's
// numbers do, each read at most once, when first needed.
class FolderAtHand {
 public:
  explicit FolderAtHand(int dir) : dir_(dir) {}
  int fd() const { return dir_; }
  const std::vector<Entry>& entries() {
    if (!read_) entries_ = entriesOf(dir_, false);
    read_ = true;
    return entries_;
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
  std::vector<Entry> entries_;
};

// The name of the folder holds the item `st` now (the same number, read there).
bool holdsSame(int dir, const QByteArray& name, const struct stat& st) {
  struct stat other;
  return lookAt(dir, name, &other) == 0 && sameItemAndKind(other, st);
}

// The same bytes under two names of the folder, read as `st` (a file's
// content, a link's target): only regular files and links are read.
bool sameBytes(int dir, const QByteArray& a, const QByteArray& b, const struct stat& st) {
  if (S_ISLNK(st.st_mode)) {
    char x[PATH_MAX], y[PATH_MAX];
    const ssize_t n = ::readlinkat(dir, a.constData(), x, sizeof x);
    return n >= 0 && ::readlinkat(dir, b.constData(), y, sizeof y) == n && std::memcmp(x, y, size_t(n)) == 0;
  }
  if (!S_ISREG(st.st_mode)) return false;
  const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  Fd fa(::openat(dir, a.constData(), flags)), fb(::openat(dir, b.constData(), flags));
  struct stat sa, sb;
  if (!fa.ok() || !fb.ok() || ::fstat(fa.get(), &sa) != 0 || ::fstat(fb.get(), &sb) != 0 || !S_ISREG(sa.st_mode) ||
      !S_ISREG(sb.st_mode) || sa.st_size != st.st_size || sb.st_size != st.st_size)
    return false;
  char x[65536], y[65536];
  for (off_t left = st.st_size; left > 0;) {
    const ssize_t n = ::read(fa.get(), x, sizeof x);
    if (n <= 0 || ::read(fb.get(), y, size_t(n)) != n || std::memcmp(x, y, size_t(n)) != 0) return false;
    left -= n;
  }
  char one;
  return ::read(fa.get(), &one, 1) == 0 && ::read(fb.get(), &one, 1) == 0;
}

// Where numbers follow the items: a name of the user's in the folder (not
// one of the program's) holds the item `st` found under `self` too.
bool aUserNameHolds(FolderAtHand& folder, const QByteArray& self, const struct stat& st) {
  const std::vector<Entry>& entries = folder.entries();
  // The listing's numbers sift the names only where they are the items' own
  // (a FUSE file system may give others): the entry of `self` tells.
  bool numbersListed = false;
  for (const Entry& e : entries)
    if (e.name == self) numbersListed = e.number == st.st_ino;
  for (const Entry& e : entries) {
    if (e.name == self || (numbersListed && e.number != st.st_ino) || programNameOf(e.name)) continue;
    if (holdsSame(folder.fd(), e.name, st)) return true;
  }
  return false;
}

// Whether the item `st` under the dead run's name `name` is a second name of
// an item a name of the user's holds.
bool secondName(FolderAtHand& folder, const QByteArray& name, const ProgramName& p, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return false;
  // The user's name it stands beside, whole: a cut one may be another's.
  const bool besideKnown = !p.beside.isEmpty() && !p.besideCut;
  const QByteArray beside = p.beside.toByteArray();
  const int dir = folder.fd();
  if (folder.numbersFollow(st))
    return st.st_nlink >= 2 && ((besideKnown && holdsSame(dir, beside, st)) || aUserNameHolds(folder, name, st));
  // Numbers tell nothing here: only the very name it stands beside, holding
  // an item alike with the same bytes, which is all the user could lack.
  struct stat b;
  return besideKnown && lookAt(dir, beside, &b) == 0 && sameKind(b, st) && alike(b, st) &&
         sameBytes(dir, name, beside, st);
}

// A name of ours, known to no other program: unlinked by that name.
bool unlinkOurs(int dir, const QByteArray& name, const struct stat& st) {
  return ::unlinkat(dir, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0;
}

// ---- Claims ------------------------------------------------------------------

// A record's bytes: a regular file of ours, small.
std::optional<QByteArray> readRecord(int dir, const QByteArray& name) {
  Fd fd(::openat(dir, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 4 * NAME_MAX) return {};
  QByteArray bytes(qsizetype(st.st_size), '\0');
  return ::read(fd.get(), bytes.data(), size_t(bytes.size())) == bytes.size() ? std::optional(bytes) : std::nullopt;
}

// An empty item: what a claim is, and all a record without the claim's look
// can point at.
bool empty(const struct stat& st) {
  return S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_size == 0 && st.st_nlink == 1);
}

// The claim the record names is the one made: its number, kind and change
// time to the nanosecond, on a file system whose numbers follow the items.
bool claimProven(FolderAtHand& folder, const ClaimRecord& r, const struct stat& now) {
  return r.made && sameItemAndKind(now, r.claim) && now.st_ctim.tv_sec == r.claim.st_ctim.tv_sec &&
         now.st_ctim.tv_nsec == r.claim.st_ctim.tv_nsec && empty(now) && folder.numbersFollow(now);
}

// The proven claim `name` (read as `st`) goes: moved aside under a private
// name, checked there to be that very item and empty, removed; anything else
// goes back, and where it cannot, `*left` names where it stands.
bool removeClaim(int dir, const QByteArray& name, const struct stat& st, QByteArray* left) {
  const ItemIdentity claim = identityOfStat(st);
  QByteArray aside;
  if (moveAsideAt(dir, name, kRemovalKind, &aside, claim) != 0) return false;
  struct stat now;
  if (lookAt(dir, aside, &now) == 0 && sameItemAndKind(now, st) && empty(now) && unlinkOurs(dir, aside, now))
    return true;
  if (movePrivateNoReplaceAt(dir, aside, dir, name) != 0) *left = aside;
  return false;
}

// A dead run's claim record `record`: its claim goes where it is proven, and
// the record once the claim is gone; a claim that cannot be proven stays,
// said under its name, and so does its record, to say it again.
Leftover clearClaim(FolderAtHand& folder, const QByteArray& record, const struct stat& st, QByteArray* said) {
  const int dir = folder.fd();
  const std::optional<QByteArray> bytes = S_ISREG(st.st_mode) ? readRecord(dir, record) : std::nullopt;
  const std::optional<ClaimRecord> r = bytes ? parseClaimRecord(*bytes) : std::nullopt;
  const auto recordGoes = [&] { return unlinkOurs(dir, record, st) ? Leftover::Removed : Leftover::Stays; };
  if (!r) return S_ISREG(st.st_mode) ? recordGoes() : Leftover::Stays;
  struct stat now;
  if (lookAt(dir, r->name, &now) != 0) return errno == ENOENT ? recordGoes() : Leftover::Stays;
  // Renamed over, or replaced: the claim is gone. (Without the claim's look,
  // only an empty item there may be it.)
  if (r->made ? !sameItemAndKind(now, r->claim) : !empty(now)) return recordGoes();
  QByteArray left;
  if (claimProven(folder, *r, now) && removeClaim(dir, r->name, now, &left)) return recordGoes();
  *said = left.isEmpty() ? r->name : left;
  return Leftover::Stays;
}

// ---- One entry -------------------------------------------------------------------

Leftover clearOne(FolderAtHand& folder, const QByteArray& name, QByteArray* said) {
  const std::optional<ProgramName> p = programNameOf(name);
  if (!p || !handled(p->kind) || !processGone(p->pid)) return Leftover::NotOurs;
  const int dir = folder.fd();
  struct stat st;
  if (lookAt(dir, name, &st) != 0) return Leftover::NotOurs;  // gone meanwhile
  *said = name;
  if (p->kind == QByteArrayView(kClaimKind)) return clearClaim(folder, name, st, said);
  const bool proven = p->kind == QByteArrayView(kProbeKind)
                          ? p->beside.isEmpty() && (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && st.st_size == 0))
                          : secondName(folder, name, *p, st);
  return proven && unlinkOurs(dir, name, st) ? Leftover::Removed : Leftover::Stays;
}

}  // namespace

Leftover clearLeftoverAt(int folderFd, const QByteArray& name, QByteArray* said) {
  FolderAtHand folder(folderFd);
  QByteArray mine;
  const Leftover r = clearOne(folder, name, &mine);
  if (said) *said = r == Leftover::Stays ? mine : QByteArray();
  return r;
}

QStringList clearLeftoversAt(int folderFd, const QString& folderPath) {
  QStringList stay;
  FolderAtHand folder(folderFd);
  for (const Entry& e : entriesOf(folderFd, true)) {
    QByteArray said;
    if (clearOne(folder, e.name, &said) == Leftover::Stays) stay << joinPath(folderPath, decodeName(said));
  }
  return stay;
}

void FolderSweep::meet(const HeldFolder& folder) {
  if (folder.ok() && done_.insert(folder.identity()).second) stay_ << clearLeftoversAt(folder.fd(), folder.path());
}

}  // namespace platform
