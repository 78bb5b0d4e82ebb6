#pragma once
// A name chosen in a save dialog, as it stood when it was chosen: its folder
// is held open from then on (every later step goes through it, never through
// the path again, so a folder swapped for a link meanwhile changes nothing),
// and the item that held the name then is remembered. Writing puts a whole
// new file at the name in one step:
//  - nothing was there: the new file takes the name only while it is free;
//  - a file or a symbolic link was there: the new file takes its place only
//    while that same item holds the name, and the item is removed (a link
//    itself: what it leads to is never opened, written or removed);
//  - a folder, or anything else (a pipe, a device): never touched.
// The new file is made unnamed where the file system allows it, else under a
// temporary name of ours (TemporaryNames.h); a kill never leaves half a file
// at the name, and the next write in that folder removes what it left. It
// takes the place of the item seen as NewItems.h's takePlaceAt does, on every
// file system: where two names cannot be swapped, that item is linked beside
// its name until the new file stands there.

#include <sys/stat.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/ItemIdentity.h"

namespace platform {

class NomChoisi {
 public:
  explicit NomChoisi(const QString& chemin);
  ~NomChoisi();
  NomChoisi(const NomChoisi&) = delete;
  NomChoisi& operator=(const NomChoisi&) = delete;

  enum class Genre {
    Libre,     // nothing holds the name
    Fichier,   // a regular file
    Lien,      // a symbolic link, leading somewhere or not
    Dossier,   // a folder
    Autre,     // a pipe, a device, a socket
    Illisible, // the folder cannot be opened, or the name cannot be looked at (erreur())
  };
  Genre genre() const { return genre_; }
  int erreur() const { return erreur_; }
  // A link that leads nowhere (missing target, loop): a save dialog sees no
  // item there and asks nothing.
  bool lienCasse() const { return lienCasse_; }

  // The folder, open (O_PATH), and its path; -1 when Illisible.
  int dossierFd() const { return dfd_; }
  const QString& dossier() const { return dossier_; }

  // Writes `octets` as the new file at the name, as above; a temporary name
  // is of kind `genreTemp`. The file replacing a file keeps its mode. 0 when
  // done, else the system's error number: EISDIR (a folder), EPERM (another
  // kind of item), EEXIST (the free name was taken meanwhile), EAGAIN (the
  // item seen at the choice was replaced meanwhile: left as it is), or the
  // error of the refused step (ENOSPC, EACCES...). On failure nothing at the
  // name has changed. *laisse (when given): the name in the folder of an item
  // that had to stay under a name the user did not give (NewItems.h,
  // takePlaceAt), on success too; empty otherwise.
  int ecrire(const QByteArray& octets, QByteArrayView genreTemp, QByteArray* laisse = nullptr) const;

 private:
  // Removes the files of kind `genreTemp` that killed writes left in the folder.
  void retirerRestes(QByteArrayView genreTemp) const;
  // Puts the new file `fait` open at fd (under `temp`, or unnamed) at the name.
  int placer(int fd, const ItemIdentity& fait, QByteArray temp, QByteArrayView genreTemp, QByteArray* laisse) const;

  QString dossier_;
  QByteArray nom_;
  int dfd_ = -1;
  Genre genre_ = Genre::Illisible;
  int erreur_ = 0;
  bool lienCasse_ = false;
  struct stat vu_ {};
};

}  // namespace platform
