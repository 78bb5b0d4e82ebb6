#include "platform/Leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/Fd.h"
#include "platform/FsWays.h"
#include "platform/HeldFolder.h"
#include "platform/ItemIdentity.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/TemporaryNames.h"

namespace platform {

namespace {

// The kinds of the names a kill leaves that are proven here: FsWays.cpp's
// probe, Rename.cpp's name beside the new one of a case-only rename, and
// FsWays.h's removal and former kinds. The program's other temporaries
// hold nothing of the user's and go by their own clean-ups.
constexpr QByteArrayView kProbeKind = "essai";
constexpr QByteArrayView kCaseKind = "rename";

bool handled(QByteArrayView kind) {
  return kind == kProbeKind || kind == kCaseKind || kind == QByteArrayView(kRemovalKind) ||
         kind == QByteArrayView(kFormerKind);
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

int look(int dir, const QByteArray& name, struct stat* st) {
  return ::fstatat(dir, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

// An empty claim of the program: an empty file of mode 000 with one name, or
// a folder of mode 0700 (its emptiness is for rmdir to prove), of the
// running user.
bool emptyClaim(const struct stat& st) {
  if (st.st_uid != ::geteuid()) return false;
  if (S_ISREG(st.st_mode)) return st.st_size == 0 && (st.st_mode & 07777) == 0 && st.st_nlink == 1;
  return S_ISDIR(st.st_mode) && (st.st_mode & 07777) == 0700;
}

// The name of the folder holds the item `st` (the same number, read there).
bool holdsSame(int dir, const QByteArray& name, const struct stat& st) {
  struct stat other;
  return look(dir, name, &other) == 0 && sameItemAndKind(other, st);
}

// Two looks at items alike in all a file system keeps of an item, not of a
// name: kind, mode, size, owner, modification time.
bool lookAlike(const struct stat& a, const struct stat& b) {
  return a.st_mode == b.st_mode && a.st_size == b.st_size && a.st_uid == b.st_uid && a.st_gid == b.st_gid &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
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

// The whole listing of one folder, read at most once per clean-up, and
// whether the numbers of its file system tell two names of one item
// (FsWays.h: not where names own their numbers, sshfs), learned when asked.
class Listing {
 public:
  explicit Listing(int dir) : dir_(dir) {}
  const std::vector<Entry>& entries() {
    if (!read_) entries_ = entriesOf(dir_, false);
    read_ = true;
    return entries_;
  }
  bool numbersTell(const struct stat& onFs) {
    if (!numbersAsked_) numbersTell_ = !namesOwnNumbers(dir_, identityOfStat(onFs));
    numbersAsked_ = true;
    return numbersTell_;
  }

 private:
  int dir_;
  bool read_ = false, numbersAsked_ = false, numbersTell_ = true;
  std::vector<Entry> entries_;
};

// `other` of the folder holds what the item `st` under `self` holds: the
// same item (where numbers tell it), else an item alike with the same bytes.
bool holdsWhatItHolds(int dir, Listing& listing, const QByteArray& self, const struct stat& st,
                      const QByteArray& other) {
  if (listing.numbersTell(st)) return st.st_nlink >= 2 && holdsSame(dir, other, st);
  struct stat o;
  return look(dir, other, &o) == 0 && lookAlike(o, st) && sameBytes(dir, self, other, st);
}

// Another name of the folder, not one of the program's, holds what the item
// `st` found under `self` holds.
bool anotherNameHolds(int dir, Listing& listing, const QByteArray& self, const struct stat& st) {
  const bool numbers = listing.numbersTell(st);
  if (numbers && st.st_nlink < 2) return false;
  const std::vector<Entry>& entries = listing.entries();
  // The listing's numbers sift the names only where they are the items' own
  // (a FUSE file system may give others): the entry of `self` tells.
  bool numbersListed = false;
  for (const Entry& e : entries)
    if (e.name == self) numbersListed = numbers && e.number == st.st_ino;
  for (const Entry& e : entries) {
    if (e.name == self || (numbersListed && e.number != st.st_ino) || programNameOf(e.name)) continue;
    if (holdsWhatItHolds(dir, listing, self, st, e.name)) return true;
  }
  return false;
}

// The name `beside` holds the very item a rewrite of ours put there in place
// of the old one found under the former name: its number, its kind.
bool replacedBy(int dir, const QByteArray& beside, const struct stat& old, quint64 number) {
  struct stat now;
  return look(dir, beside, &now) == 0 && quint64(now.st_ino) == number && now.st_dev == old.st_dev &&
         (now.st_mode & S_IFMT) == (old.st_mode & S_IFMT);
}

// Whether the item `st` under the dead run's name `name` may go: it holds
// nothing the user lacks.
bool proven(int dir, const QByteArray& name, const ProgramName& p, const struct stat& st, Listing& listing) {
  if (p.kind == kProbeKind) return S_ISREG(st.st_mode) && st.st_size == 0;
  if (p.kind == QByteArrayView(kRemovalKind) && emptyClaim(st)) return true;
  if (S_ISDIR(st.st_mode)) return false;
  // The user's name it stands beside, whole: a cut one may be another's.
  const bool besideKnown = !p.beside.isEmpty() && !p.besideCut;
  const QByteArray beside = p.beside.toByteArray();
  if (besideKnown && p.kind == QByteArrayView(kFormerKind) && p.replacement &&
      replacedBy(dir, beside, st, *p.replacement))
    return true;
  if (besideKnown && holdsWhatItHolds(dir, listing, name, st, beside)) return true;
  return anotherNameHolds(dir, listing, name, st);
}

Leftover clearOne(int dir, const QByteArray& name, Listing& listing) {
  const std::optional<ProgramName> p = programNameOf(name);
  if (!p || !handled(p->kind) || !processGone(p->pid)) return Leftover::NotOurs;
  struct stat st;
  if (look(dir, name, &st) != 0) return Leftover::NotOurs;  // gone meanwhile
  // A name of ours, known to no other program: unlinked by that name once checked.
  if (proven(dir, name, *p, st, listing) &&
      ::unlinkat(dir, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) == 0)
    return Leftover::Removed;
  return Leftover::Stays;
}

}  // namespace

Leftover clearLeftoverAt(int folderFd, const QByteArray& name) {
  Listing listing(folderFd);
  return clearOne(folderFd, name, listing);
}

QStringList clearLeftoversAt(int folderFd, const QString& folderPath) {
  QStringList stay;
  Listing listing(folderFd);
  for (const Entry& e : entriesOf(folderFd, true))
    if (clearOne(folderFd, e.name, listing) == Leftover::Stays) stay << joinPath(folderPath, decodeName(e.name));
  return stay;
}

void FolderSweep::meet(const HeldFolder& folder) {
  if (folder.ok() && done_.insert(folder.identity()).second) stay_ << clearLeftoversAt(folder.fd(), folder.path());
}

namespace {
// `name`, read as `st`, moved aside and removed there while `stillOurs` says
// so of what is found there: the name a user knows never goes by an unlink
// of that name. Only on a file system where renameat2's flags are refused
// (the move aside went the plain way): there alone the ways leave such
// items. Anything else goes back; where that fails, `*left` says where it is.
template <class Check>
bool removeAside(int dir, const QByteArray& name, const struct stat& st, Check stillOurs, QByteArray* left) {
  if (left) left->clear();
  const ItemIdentity item = identityOfStat(st);
  QByteArray aside;
  if (moveAsideAt(dir, name, kRemovalKind, &aside, item) != 0) return false;
  struct stat now;
  if (flagsKnownRefused(item) && look(dir, aside, &now) == 0 && sameItemAndKind(now, st) && stillOurs(now) &&
      ::unlinkat(dir, aside.constData(), S_ISDIR(now.st_mode) ? AT_REMOVEDIR : 0) == 0)
    return true;
  if (movePrivateNoReplaceAt(dir, aside, dir, name) != 0 && left) *left = aside;
  return false;
}
}  // namespace

bool removeClaimAt(int folderFd, const QByteArray& name, QByteArray* left) {
  if (left) left->clear();
  struct stat st;
  if (look(folderFd, name, &st) != 0 || !emptyClaim(st)) return false;
  return removeAside(folderFd, name, st, emptyClaim, left);
}

bool finishMoveAt(int folderFd, const QByteArray& from, const QByteArray& to, const ItemIdentity& expected,
                  QByteArray* left) {
  if (left) left->clear();
  struct stat st;
  // Names that differ in case alone may be one entry (a case-folding folder).
  if (from.compare(to, Qt::CaseInsensitive) == 0 || look(folderFd, from, &st) != 0 || S_ISDIR(st.st_mode) ||
      st.st_nlink < 2 || (expected.known() && !expected.matches(st)) || !holdsSame(folderFd, to, st))
    return false;
  return removeAside(
      folderFd, from, st, [&](const struct stat&) { return holdsSame(folderFd, to, st); }, left);
}

}  // namespace platform
