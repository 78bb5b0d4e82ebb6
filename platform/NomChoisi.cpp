#include "platform/NomChoisi.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ItemIdentity.h"
#include "platform/NameCodec.h"
#include "platform/NewFile.h"
#include "platform/PathText.h"
#include "platform/RecreationLien.h"
#include "platform/TemporaryNames.h"
#include "platform/TreeWalker.h"

namespace platform {

namespace {

// Removes `temp` only while it is still the new file open at fd.
void retirerNotre(int dfd, const QByteArray& temp, int fd) {
  struct stat a, b;
  if (::fstat(fd, &a) == 0 && ::fstatat(dfd, temp.constData(), &b, AT_SYMLINK_NOFOLLOW) == 0 && sameItemAndKind(a, b))
    ::unlinkat(dfd, temp.constData(), 0);
}

}  // namespace

NomChoisi::NomChoisi(const QString& chemin) : dossier_(parentPath(chemin)), nom_(encodeName(itemName(chemin))) {
  if (nom_.isEmpty() || nom_ == "." || nom_ == ".." || nom_ == "/" || nom_.contains('\0')) {
    erreur_ = EINVAL;
    return;
  }
  dfd_ = ::open(encodeName(dossier_).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dfd_ < 0) {
    erreur_ = errno;
    return;
  }
  if (::fstatat(dfd_, nom_.constData(), &vu_, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) genre_ = Genre::Libre;
    else erreur_ = errno;
    return;
  }
  switch (vu_.st_mode & S_IFMT) {
    case S_IFREG: genre_ = Genre::Fichier; break;
    case S_IFDIR: genre_ = Genre::Dossier; break;
    case S_IFLNK: {
      genre_ = Genre::Lien;
      struct stat cible;
      lienCasse_ = ::fstatat(dfd_, nom_.constData(), &cible, 0) != 0 && (errno == ENOENT || errno == ELOOP);
      break;
    }
    default: genre_ = Genre::Autre; break;
  }
}

NomChoisi::~NomChoisi() {
  if (dfd_ >= 0) ::close(dfd_);
}

int NomChoisi::ecrire(const QByteArray& octets, QByteArrayView genreTemp) const {
  switch (genre_) {
    case Genre::Illisible: return erreur_ ? erreur_ : EBADF;
    case Genre::Dossier: return EISDIR;
    case Genre::Autre: return EPERM;
    default: break;
  }
  retirerRestes(genreTemp);
  // Unnamed where the file system allows it (and /proc can name it then).
  QByteArray temp;
  bool sansNom = ::access("/proc/self/fd", X_OK) == 0;
  int fd = sansNom ? ::openat(dfd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
  if (fd < 0) {
    sansNom = false;
    for (int essai = 0; fd < 0; ++essai) {
      temp = temporaryName(genreTemp);
      fd = ::openat(dfd_, temp.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0 && (errno != EEXIST || essai == 100)) return errno;
    }
  }
  int err = writeAllTo(fd, octets);
  if (!err && genre_ == Genre::Fichier && ::fchmod(fd, vu_.st_mode & 07777) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  if (err) {
    if (!temp.isEmpty()) retirerNotre(dfd_, temp, fd);
  } else if (sansNom && genre_ == Genre::Libre) {
    // linkat never replaces: a name taken meanwhile is EEXIST.
    err = linkUnnamedAt(fd, dfd_, nom_);
  } else {
    err = placer(fd, temp, genreTemp);
  }
  ::close(fd);
  return err;
}

void NomChoisi::retirerRestes(QByteArrayView genreTemp) const {
  WalkOptions options;
  options.maxDepth = 0;
  options.skipTemporaries = true;
  TreeWalker dossier(options, [](const WalkEntry&) { return TreeWalker::Step::Next; });
  dossier.setTemporaryHook([genreTemp](const WalkEntry& e) {
    if (e.kind == EntryKind::File && isAbandonedTemporary(QByteArrayView(e.name.data(), qsizetype(e.name.size())), genreTemp))
      ::unlinkat(e.folderFd, e.name.data(), 0);
  });
  dossier.walkAt(dfd_, ".", dossier_);
}

int NomChoisi::placer(int fd, QByteArray temp, QByteArrayView genreTemp) const {
  // An unnamed file needs a name for the swap: ours, for that moment only.
  for (int essai = 0; temp.isEmpty(); ++essai) {
    const QByteArray nom = temporaryName(genreTemp);
    const int err = linkUnnamedAt(fd, dfd_, nom);
    if (err == 0) temp = nom;
    else if (err != EEXIST || essai == 100) return err;
  }
  int err = 0;
  bool perdu = false;
  if (genre_ == Genre::Libre) {
    err = renameNewAt(dfd_, temp, nom_);
  } else {
    err = prendrePlaceAt(dfd_, nom_, temp, vu_, &perdu);
    if (err == EINVAL) {
      // A file system that cannot swap two names: the item seen at the choice
      // is replaced by a plain rename, which never writes through a link.
      struct stat maintenant;
      if (::fstatat(dfd_, nom_.constData(), &maintenant, AT_SYMLINK_NOFOLLOW) != 0) err = errno;
      else if (!sameItemAndKind(maintenant, vu_)) err = EAGAIN;
      else err = ::renameat(dfd_, temp.constData(), dfd_, nom_.constData()) == 0 ? 0 : errno;
    }
  }
  // Our own new file only: anything else found under that name stays.
  if (err != 0 && !perdu) retirerNotre(dfd_, temp, fd);
  return err;
}

}  // namespace platform
