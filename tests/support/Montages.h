#pragma once
// Mounts for the tests of the file-system edges: a bind mount or a tmpfs
// inside a temporary tree, made in a private mount namespace so nothing
// leaks to the machine. Needs root (the test keeps root: BM_TEST_AS_ROOT)
// and a kernel that lets us unshare; where either is refused the tests say
// why and are skipped.
//
// The namespace must be entered while the process has one thread only, so a
// test file that mounts enters it during static initialisation:
//   static const bool espace = Montages::entrerEspacePrive();
// and each test then asks Montages::disponible() (QSKIP with raison()).

#include <QString>

namespace Montages {

// Enters a private mount namespace (mounts made here are never seen outside
// it). Call once, before main; the answer is kept for disponible().
bool entrerEspacePrive();
// True when the namespace was entered and mounts can be made.
bool disponible();
// Why mounts cannot be made, for QSKIP.
QString raison();

// `source` bound over `cible` (two folders, or two files); false when refused.
bool lier(const QString& source, const QString& cible);
// A new, empty tmpfs over the folder `cible`; false when refused.
bool tmpfs(const QString& cible);
// A FUSE file system (bindfs) showing the folder `source` at the folder
// `cible`: a real file system that refuses every flag of renameat2 (EINVAL)
// and O_TMPFILE (EOPNOTSUPP), as NFS, sshfs and an ecryptfs home do. Its
// process ends with the test's. False when refused or not there (the reason
// in raison()); demonter() ends it.
bool bindfs(const QString& source, const QString& cible);
// Lazily unmounts what is mounted on `cible` (a test's tree can then be removed).
bool demonter(const QString& cible);

}  // namespace Montages

// Skips the current test with the reason when mounts cannot be made.
#define BM_MONTAGES_OU_SAUT()                                          \
  do {                                                                 \
    if (!Montages::disponible()) QSKIP(qPrintable(Montages::raison())); \
  } while (0)
