#pragma once
// The chosen folder of an alias run, held open from the start (a chosen path
// that goes through a link gives the folder it leads to; a folder put in its
// place since it was chosen is refused), and every item of the run reached
// from it without following a link: relative paths from a list file are
// resolved here (GetSsElt), and the targets of the links met are read
// through the folder being walked, so that nothing outside the chosen folder
// is ever created, replaced or removed.
// Not for use from two threads at once (one descriptor is kept between calls).

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

#include "platform/ItemIdentity.h"

namespace platform {

// The item a link leads to, every link on the way followed.
struct CibleLien {
  QString chemin;  // canonical native path
  bool estDossier = false;
};

class AliasRacine {
 public:
  // dossierChoisi: a real folder (a link there is refused), reached by a path
  // that may go through links. attendu: its identity when it was chosen; a
  // folder put in its place since is refused (ESTALE). Unknown: as found.
  explicit AliasRacine(const QString& dossierChoisi, const ItemIdentity& attendu = {});
  ~AliasRacine();
  AliasRacine(const AliasRacine&) = delete;
  AliasRacine& operator=(const AliasRacine&) = delete;

  // False when the chosen folder cannot be resolved or opened (erreur()).
  bool valide() const { return fd_ >= 0; }
  int erreur() const { return erreur_; }
  // The canonical path of the chosen folder, without trailing "/" ("/" for the root).
  const QString& chemin() const { return chemin_; }
  // The chosen folder, open (O_PATH): walks and look-ups start here.
  int fd() const { return fd_; }

  // A relative path of a list file ("/"-separated, see AliasLigne) -> the
  // native path of the item it names, or nothing. "/" alone is the chosen
  // folder; one trailing "/" is ignored. Refused: an empty path, one without
  // the leading "/", an empty, "." or ".." name, a NUL inside a name. Every
  // name before the last must be a real folder (a link to one is refused);
  // the last must exist (a link is the link itself, never followed).
  std::optional<QString> GetSsElt(QStringView relatif) const;
  // The same resolution, giving the identity of the item itself (unknown: nothing).
  ItemIdentity resoudre(QStringView relatif) const;

  // Re-creates the symbolic link at relLien (a relative path, checked as by
  // GetSsElt) as a link holding `cible` (see recreerLienAt). 0 when done,
  // else the system's error number; the chosen folder itself is never replaced.
  int recreerLien(QStringView relLien, const QString& cible) const;

  // The current target of the link `nom` of the folder open at dossierFd,
  // canonical; nothing when it is broken, loops, or `nom` is not there.
  // chemin: the link's path, looked at only where /proc is missing.
  static std::optional<CibleLien> cibleLien(int dossierFd, const QByteArray& nom, const QString& chemin);
  // The identity of that target, in one call; unknown when broken.
  static ItemIdentity idCible(int dossierFd, const QByteArray& nom);
  // The identity of the link `nom` itself (never followed); unknown when gone.
  static ItemIdentity idLien(int dossierFd, const QByteArray& nom);

 private:
  // Descriptor of the folder holding the last name of relatif, reached from
  // the chosen folder one real folder at a time; -1 with errno set. *nom
  // receives the last name's bytes.
  int dossierDe(QStringView relatif, QByteArray* nom) const;
  void oublier() const;

  QString chemin_;
  int fd_ = -1;
  int erreur_ = 0;
  mutable QString dossierGarde_;  // relative path of the folder kept open
  mutable int fdGarde_ = -1;
};

}  // namespace platform
