/*
 * Low-level disk operations on paths encoded to native bytes, built on POSIX calls that never
 * follow a symbolic link (lstat, AT_SYMLINK_NOFOLLOW); only CibleTrouvee uses stat. Failures come
 * back as false or as an errno value. Renommer checks both names, then tries a no-replace rename,
 * which falls back to link-then-unlink where the flag is unsupported. If the target exists only
 * because the file system folds case, it confirms the target is the same inode and then renames
 * through a temporary name in the same folder.
 */
#include "mainwindow/engine/Disque.h"

#include <QFile>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace Disque {

QByteArray Encoder(const QString& path) { return QFile::encodeName(path); }

Info LireInfo(const QByteArray& path) {
  Info i;
  struct stat st;
  // On failure every field stays false or 0, so an unreadable path reads the same as a missing
  // one.
  if (::lstat(path.constData(), &st) != 0) return i;
  i.existe = true;
  i.dossier = S_ISDIR(st.st_mode);
  i.lien = S_ISLNK(st.st_mode);
  i.fichier = S_ISREG(st.st_mode);
  i.verrouille = i.fichier && !(st.st_mode & S_IWUSR);
  i.mtimeSec = st.st_mtim.tv_sec;
  i.mtimeNsec = st.st_mtim.tv_nsec;
  i.dev = st.st_dev;
  i.ino = st.st_ino;
  return i;
}

bool Existe(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) == 0) return true;
  // Only "no such entry" answers mean absent; EACCES, for instance, counts as present.
  return errno != ENOENT && errno != ENOTDIR;
}

bool CibleTrouvee(const QString& path) {
  struct stat st;
  // stat follows the link, so a dangling link gives false.
  return ::stat(Encoder(path).constData(), &st) == 0;
}

bool NomAcceptable(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c.unicode() == 0) return false;
  return true;
}

namespace {
QByteArray joindre(const QByteArray& dir, const QByteArray& name) {
  QByteArray p = dir;
  // Avoids a doubled slash: "/a/" and "b" give "/a/b", as do "/a" and "b".
  if (!p.endsWith('/')) p += '/';
  return p + name;
}

int renommerNoReplace(const QByteArray& from, const QByteArray& to, bool dossier) {
  // With RENAME_NOREPLACE, an existing target gives EEXIST instead of being replaced.
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  const int err = errno;
  // Only EINVAL (flag unsupported) takes the fallback; folders cannot be hard-linked, so they
  // return the error.
  if (err != EINVAL || dossier) return err;
  // File systems without the no-replace flag: a hard link then the removal of
  // the old name also never replaces anything (files and links only).
  if (::link(from.constData(), to.constData()) != 0) return errno;
  // If the old name cannot be removed, the new link is undone so the item keeps its single old
  // name.
  if (::unlink(from.constData()) != 0) {
    const int e = errno;
    ::unlink(to.constData());
    return e;
  }
  return 0;
}

// Whether the folder holds an entry named exactly `name` (byte for byte).
bool entreeExacte(const QByteArray& dir, const QByteArray& name, bool* lu) {
  *lu = false;
  DIR* d = ::opendir(dir.constData());
  if (!d) return false;
  *lu = true;
  bool found = false;
  // Compares exact bytes from the listing, because an lstat on a case-folding system would also
  // match the other case.
  while (dirent* e = ::readdir(d)) {
    if (name == e->d_name) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}
}  // namespace

int RenommerParTemporaire(const QByteArray& dir, const QByteArray& oldName,
                          const QByteArray& newName) {
  // The process id and a shared atomic counter make each temporary name distinct, e.g.
  // ".bm-casse-1234-0"; up to 20 names are tried while they collide.
  static std::atomic<int> compteur{0};
  const QByteArray from = joindre(dir, oldName);
  const QByteArray to = joindre(dir, newName);
  struct stat st;
  if (::lstat(from.constData(), &st) != 0) return errno;
  const bool dossier = S_ISDIR(st.st_mode);
  QByteArray tmp;
  int err = EEXIST;
  for (int essai = 0; essai < 20 && err == EEXIST; ++essai) {
    tmp = joindre(dir, ".bm-casse-" + QByteArray::number(::getpid()) + '-' +
                           QByteArray::number(compteur++));
    err = renommerNoReplace(from, tmp, dossier);
  }
  if (err != 0) return err;
  err = renommerNoReplace(tmp, to, dossier);
  if (err == 0) return 0;
  // Put the item back under its old name; if even that fails it keeps the
  // temporary name in the same folder, which loses nothing.
  renommerNoReplace(tmp, from, dossier);
  return err;
}

int Renommer(const QString& dir, const QString& oldName, const QString& newName) {
  if (!NomAcceptable(newName) || !NomAcceptable(oldName)) return EINVAL;
  const QByteArray d = Encoder(dir);
  const QByteArray o = Encoder(oldName);
  const QByteArray n = Encoder(newName);
  const QByteArray from = joindre(d, o);
  const QByteArray to = joindre(d, n);
  struct stat sf;
  if (::lstat(from.constData(), &sf) != 0) return errno;
  int err = renommerNoReplace(from, to, S_ISDIR(sf.st_mode));
  // Success (0) and every error other than EEXIST are returned as they are.
  if (err != EEXIST) return err;
  // Refused because the target exists: only a case-only change whose target is
  // the very same item (a case-folding file system) may go on, in two steps.
  if (oldName == newName || oldName.compare(newName, Qt::CaseInsensitive) != 0) return err;
  struct stat stt;
  if (::lstat(to.constData(), &stt) != 0) return err;
  // Same device and inode: the existing "target" is the source item itself.
  if (stt.st_dev != sf.st_dev || stt.st_ino != sf.st_ino) return err;
  bool lu = false;
  // An entry already spelled exactly as the new name, or a folder that cannot be listed, keeps the
  // refusal.
  if (entreeExacte(d, n, &lu) || !lu) return err;
  return RenommerParTemporaire(d, o, n);
}

bool Verrouiller(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;
  // The mask drops all three write bits and keeps the rest: 0644 becomes 0444.
  return ::chmod(path.constData(), st.st_mode & 07555) == 0;
}

bool Deverrouiller(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;
  // 0444 becomes 0644; the other bits are kept.
  return ::chmod(path.constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool FixerDateModif(const QByteArray& path, qint64 sec, qint64 nsec) {
  struct timespec ts[2];
  ts[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time untouched.
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_sec = time_t(sec);
  ts[1].tv_nsec = long(nsec);
  return ::utimensat(AT_FDCWD, path.constData(), ts, AT_SYMLINK_NOFOLLOW) == 0;
}

QString CheminAffiche(const QString& path, bool dossier) {
  // "/a/b" becomes "/a/b/"; a path already ending with "/" is kept as it is.
  if (dossier && !path.endsWith(QLatin1Char('/'))) return path + QLatin1Char('/');
  return path;
}

}  // namespace Disque
