/*
 * Turns a path chosen in a save dialog into a folder descriptor plus one looked-at name, and
 * writes a new whole file there through that descriptor. The constructor opens the parent folder
 * (O_PATH) and looks at the name once without following a link, recording its kind and status in
 * vu_. ecrire removes files that earlier killed writes left, writes and syncs the bytes into a new
 * file (unnamed or under a temporary name), then either links it onto a free name or hands it to
 * placer.
 */
#include "platform/NomChoisi.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ItemIdentity.h"
#include "platform/Moves.h"
#include "platform/NameCodec.h"
#include "platform/NewItems.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/TemporaryNames.h"
#include "platform/TreeWalker.h"

namespace platform {

NomChoisi::NomChoisi(const QString& chemin) : dossier_(parentPath(chemin)), nom_(encodeName(itemName(chemin))) {
  // Anything that is not a single entry of the folder is refused before the folder is even opened,
  // leaving genre_ Illisible with EINVAL.
  if (nom_.isEmpty() || nom_ == "." || nom_ == ".." || nom_ == "/" || nom_.contains('\0')) {
    erreur_ = EINVAL;
    return;
  }
  dfd_ = ::open(encodeName(dossier_).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dfd_ < 0) {
    erreur_ = errno;
    return;
  }
  // Only ENOENT makes the name free; any other failed look leaves genre_ Illisible with erreur_
  // set.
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
      // This second look follows the link: it is broken only for a missing target or a loop, so
      // EACCES on the target does not count as broken.
      lienCasse_ = ::fstatat(dfd_, nom_.constData(), &cible, 0) != 0 && (errno == ENOENT || errno == ELOOP);
      break;
    }
    default: genre_ = Genre::Autre; break;
  }
}

NomChoisi::~NomChoisi() {
  if (dfd_ >= 0) ::close(dfd_);
}

int NomChoisi::ecrire(const QByteArray& octets, QByteArrayView genreTemp, QByteArray* laisse) const {
  if (laisse) laisse->clear();
  switch (genre_) {
    case Genre::Illisible: return erreur_ ? erreur_ : EBADF;
    case Genre::Dossier: return EISDIR;
    case Genre::Autre: return EPERM;
    default: break;
  }
  retirerRestes(genreTemp);
  // Unnamed where the file system allows it (NewItems.h).
  QByteArray temp;
  const int fd = openNewFileAt(dfd_, 0666, genreTemp, &temp);
  if (fd < 0) return -fd;
  const ItemIdentity fait = identityOfFd(fd);
  int err = posix::writeAll(fd, octets);
  // Only a regular file passes on its mode; a link or a free name gets 0666 less the umask.
  // Example: replacing a 0640 file gives a 0640 new file.
  if (!err && genre_ == Genre::Fichier && ::fchmod(fd, vu_.st_mode & 07777) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  if (err) {
    // With an unnamed file temp is empty and this removes nothing; the file disappears when fd is
    // closed.
    unlinkIfMadeAt(dfd_, temp, fait);
  } else if (temp.isEmpty() && genre_ == Genre::Libre) {
    // linkat never replaces: a name taken meanwhile is EEXIST.
    err = linkUnnamedAt(fd, dfd_, nom_);
  } else {
    err = placer(fd, fait, temp, genreTemp, laisse);
  }
  ::close(fd);
  return err;
}

void NomChoisi::retirerRestes(QByteArrayView genreTemp) const {
  WalkOptions options;
  options.maxDepth = 0;
  options.skipTemporaries = true;
  // maxDepth 0 visits only the folder's own entries, and the visit itself does nothing: only the
  // temporary hook acts, unlinking abandoned files of this kind.
  TreeWalker dossier(options, [](const WalkEntry&) { return TreeWalker::Step::Next; });
  dossier.setTemporaryHook([genreTemp](const WalkEntry& e) {
    if (e.kind == EntryKind::File && isAbandonedTemporary(QByteArrayView(e.name.data(), qsizetype(e.name.size())), genreTemp))
      ::unlinkat(e.folderFd, e.name.data(), 0);
  });
  dossier.walkAt(dfd_, ".", dossier_);
}

int NomChoisi::placer(int fd, const ItemIdentity& fait, QByteArray temp, QByteArrayView genreTemp,
                      QByteArray* laisse) const {
  // An unnamed file needs a name for the last step: ours, for that moment only.
  int err = 0;
  // takePlaceAt and the private move both need a name to move, so an unnamed file is first linked
  // under a fresh temporary name.
  if (temp.isEmpty())
    temp = makeUnderTemporaryName(genreTemp, [&](const QByteArray& n) { return linkUnnamedAt(fd, dfd_, n); }, &err);
  if (temp.isEmpty()) return err;
  // vu_ is the status from the constructor, so a file or link replaced since the choice yields
  // EAGAIN instead of being overwritten.
  if (genre_ != Genre::Libre) return takePlaceAt(dfd_, nom_, temp, fait, vu_, laisse);
  Moved m;
  m.expected = fait;
  // The move never replaces, so a name taken since the choice is not overwritten; on failure the
  // temporary is removed only while it is still the file we made.
  err = movePrivateNoReplaceAt(dfd_, temp, dfd_, nom_, MovedKind::NotFolder, &m);
  if (err != 0) unlinkIfMadeAt(dfd_, temp, fait);
  return err;
}

}  // namespace platform
