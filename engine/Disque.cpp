#include "engine/Disque.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>

#include "platform/ItemDates.h"
#include "platform/ItemFlags.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/Rename.h"

namespace Disque {

QByteArray Encoder(const QString& path) {
  // Lone surrogates stand for bytes that are not UTF-8; without any surrogate
  // the plain UTF-8 form is the same and much quicker.
  for (QChar c : path)
    if (c.isSurrogate()) return platform::encodeName(path);
  return path.toUtf8();
}

namespace {
Info versInfo(const struct stat& st) {
  Info i;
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
}  // namespace

Info LireInfo(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) != 0) return Info();
  return versInfo(st);
}

Info LireInfoDans(int fd, const QByteArray& name) {
  struct stat st;
  if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Info();
  return versInfo(st);
}

bool Existe(const QByteArray& path) {
  struct stat st;
  if (::lstat(path.constData(), &st) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

bool ExisteDans(int fd, const QByteArray& name) {
  struct stat st;
  if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

int OuvrirDossier(const QByteArray& path) {
  return ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

void FermerDossier(int fd) {
  if (fd >= 0) ::close(fd);
}

bool CibleTrouvee(const QString& path) {
  struct stat st;
  return ::stat(Encoder(path).constData(), &st) == 0;
}

bool NomAcceptable(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c.unicode() == 0) return false;
  return true;
}

bool Renommer(const QString& path, const QString& newName) {
  if (!NomAcceptable(newName)) return false;
  return platform::renameInPlace(path, newName);
}

bool Verrouiller(const QString& path) { return platform::setLocked(path, true); }
bool Deverrouiller(const QString& path) { return platform::setLocked(path, false); }

bool FixerDateModif(const QString& path, qint64 msecs) {
  return platform::setModificationDate(path, QDateTime::fromMSecsSinceEpoch(msecs));
}

QString CheminAffiche(const QString& path, bool dossier) { return platform::displayPathFor(path, dossier); }

}  // namespace Disque
