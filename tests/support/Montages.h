#pragma once
// Mounts for the tests of the file-system edges: a bind mount, a tmpfs, an
// overlay or a FUSE file system inside a temporary tree, made in a private mount
// namespace so nothing leaks to the machine. Needs root (the test keeps
// root: BM_TEST_AS_ROOT) and a kernel that lets us unshare; where either is
// missing the tests say why and are skipped, unless BM_MONTAGES_EXIGES is
// set (CI), where they fail.
//
// The namespace must be entered while the process has one thread only, so a
// test file that mounts enters it during static initialisation:
//   static const bool espace = Montages::entrerEspacePrive();
// and each test then asks BM_MONTAGES_OU_SAUT(), and BM_MONTE_OU_SAUT(ok)
// after a FUSE mount.

#include <QString>

namespace Montages {

// Enters a private mount namespace (mounts made here are never seen outside
// it). Call once, before main; the answer is kept for disponible().
bool entrerEspacePrive();
// True when the namespace was entered and mounts can be made.
bool disponible();
// Why mounts cannot be made, or why the last one was refused.
QString raison();
// True when BM_MONTAGES_EXIGES asks that a mount that cannot be made fail
// the test rather than skip it.
bool exiges();
// True when the test may be skipped after the last refusal: something the
// machine lacks (root, a binary, /dev/fuse), and not exiges().
bool sautPermis();

// `source` bound over `cible` (two folders, or two files); false when refused.
bool lier(const QString& source, const QString& cible);
// The same, read-only at `cible` (the source stays writable where it is):
// a folder nobody may change there, root included; false when refused.
bool lierLectureSeule(const QString& source, const QString& cible);
// A new, empty tmpfs over the folder `cible`; false when refused.
bool tmpfs(const QString& cible);
// An overlay file system at `cible` whose layers lie in the folder `couches`
// (one file system that can be an upper layer, a tmpfs() say): `couches`/bas
// the lower layer, `couches`/haut the upper one and `couches`/travail its
// work folder, made when missing. redirect_dir=off is asked, as the kernel's
// default here gives it: a folder of the lower layer cannot be renamed
// (EXDEV). False when refused, or when the mount says another redirect_dir.
bool overlay(const QString& couches, const QString& cible);

// The FUSE file systems the tests mount. Both refuse every flag of renameat2
// (EINVAL) and O_TMPFILE (EOPNOTSUPP), as NFS and an ecryptfs home do.
// sshfs, with its default options and caches, also gives each name its own
// inode number (a hard link gets another one, a rename keeps it).
enum class Fuse { Bindfs, Sshfs };
const char* nom(Fuse genre);
// bindfs's caches of attributes and entries: off unless asked (the tests:
// what they change beside the mount shows at once), or its own defaults, as
// a user mounts it (the benchmarks). sshfs has its defaults unless sshfs()
// is asked otherwise: its own cache of what the server holds (20 s) and the
// kernel's off, what a program on the server does shows through the mount at
// once, as it does past those 20 s. Longues: the kernel keeps what it was
// told of names and attributes for 10 minutes, as NFS keeps attributes up to
// 60 s: a look it answers may be that old, whatever changed behind the mount.
// Noyau: the defaults with kernel_cache, which users choose for speed: the
// kernel keeps a file's bytes from one open to the next, whatever the server
// holds since.
enum class Caches { Coupes, Defaut, Longues, Noyau };
// Whether sshfs makes hard links (its default), or refuses them (ENOSYS), as
// a server without the extension does.
enum class Liens { Permis, Refuses };
// The folder `source` shown at the folder `cible` through that file system;
// its process ends with the test's. False when refused or not there (the
// reason in raison()); demonter() ends it.
bool fuse(Fuse genre, const QString& source, const QString& cible, Caches caches = Caches::Coupes);
bool bindfs(const QString& source, const QString& cible, Caches caches = Caches::Coupes);
// Through sshfs connected as root to an sshd on 127.0.0.1 that the test
// starts at the first call (its keys in a temporary folder) and ends at exit.
// sshd sees the test's mounts as they were then.
bool sshfs(const QString& source, const QString& cible, Caches caches = Caches::Defaut, Liens liens = Liens::Permis);
// The same with sshfs's defaults, sshfs writing each SFTP request it sends
// on a line of its log ("[id] LSTAT"), whose path `*journal` gets: for
// counting requests, not for timing (the writing slows it).
bool sshfsJournal(const QString& source, const QString& cible, QString* journal);
// The FUSE process of the mount on `cible` killed at once, as when its
// server goes away: every call on the mount then fails (ENOTCONN) until
// demonter(). False when no FUSE process of ours serves `cible`.
bool couper(const QString& cible);
// Lazily unmounts what is mounted on `cible` (a test's tree can then be
// removed); a FUSE process is awaited.
bool demonter(const QString& cible);
// A FUSE server keeps a file removed through the mount before the last close
// of it has reached the server under ".fuse_hidden…", and removes it once
// that close comes, which may be after the close has returned: waited for in
// the tree `dessous` below the mount. False when one is still there at the
// bound.
bool fermeturesArrivees(const QString& dessous);

}  // namespace Montages

// Skips the current test with the reason when mounts cannot be made (fails
// it under BM_MONTAGES_EXIGES).
#define BM_MONTAGES_OU_SAUT()                                                          \
  do {                                                                                 \
    if (!Montages::disponible()) {                                                     \
      if (!Montages::exiges()) QSKIP(qPrintable(Montages::raison()));                  \
      QFAIL(qPrintable("BM_MONTAGES_EXIGES: " + Montages::raison()));                  \
    }                                                                                  \
  } while (0)

// After a FUSE mount answered `ok`: skips the test when the machine lacks
// what it needs, fails it on any other refusal (or under BM_MONTAGES_EXIGES).
#define BM_MONTE_OU_SAUT(ok)                                                           \
  do {                                                                                 \
    if (!(ok)) {                                                                       \
      if (Montages::sautPermis()) QSKIP(qPrintable(Montages::raison()));               \
      QFAIL(qPrintable(Montages::raison()));                                           \
    }                                                                                  \
  } while (0)
