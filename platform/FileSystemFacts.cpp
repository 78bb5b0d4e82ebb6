#include "platform/FileSystemFacts.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/Fd.h"
#include "platform/Looks.h"
#include "platform/TemporaryNames.h"

namespace platform {

namespace ways {
namespace {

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
        // The folders of the mount before, whose numbers this one may give again.
        std::erase_if(probeRefused_, [&](const ItemIdentity& d) { return d.fileSystemKey() == on.fileSystemKey(); });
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

}  // namespace

bool knownRefused(const ItemIdentity& on, Known Facts::*fact) {
  return on.known() && FileSystems::instance().of(on).*fact == Known::No;
}

void learn(const ItemIdentity& on, Known Facts::*fact, bool yes) {
  // Read first: most calls confirm what is known, and need not write.
  FileSystems& all = FileSystems::instance();
  const Known value = yes ? Known::Yes : Known::No;
  if (on.known() && all.of(on).*fact != value) all.learn(on, fact, value);
}

bool linkKeepsNumber(int dir, const ItemIdentity& item, const ItemIdentity& linked) {
  return item.matches(linked) || numberingOf(dir, item, true) == Numbering::FollowItems;
}

}  // namespace ways

using namespace ways;

Numbering numberingOf(int dir, const ItemIdentity& onFs, bool mayProbe) {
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

bool flagsKnownRefused(const ItemIdentity& onFs) { return knownRefused(onFs, &Facts::noReplace); }

bool namesOwnNumbers(int dir, const ItemIdentity& onFs) {
  return numberingOf(dir, onFs, true) != Numbering::FollowItems;
}

namespace detail {
void forgetFileSystems() { FileSystems::instance().forget(); }
}  // namespace detail

}  // namespace platform
