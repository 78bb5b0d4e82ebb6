#pragma once
// Applying one previewed row to its element on disk: unlock, rename (never
// replacing) read back, extension visibility or folder hook, date with its
// check, lock. Every step acts on the row's item alone: a rename that reached
// another item (put under the old name meanwhile) is undone, that item checked
// on its way back, and the other steps reach the item checked. Nothing else is undone when a later step fails.

#include <QString>
#include <QStringList>
#include <functional>

#include "engine/Apercu.h"
#include "engine/Disque.h"

struct ReglagesTraitement {
  int verrouil = VerrouLaisser;
  int masqueExt = MasqueLaisser;
  int modifDate = DateLaisser;
  qint64 dateMs = 0;    // WinMain.DateModifFich, ms since 1970
  qint64 ajSec = 0;
  bool appelerHookDossier = false;  // the folder-window appearance window is shown
};

struct ResultatTraitement {
  bool probleme = false;
  bool marquer = false;   // column 6 must become "∆" (not for a row already found missing)
  bool renomme = false;   // the element now has its new name
  QString chemin;         // the element's native path after the call
  bool dateFixee = false; // the date step set a date and read it back right
  qint64 dateMs = 0;      // that date, ms since 1970
  Disque::Info etat;      // the element as it stands after the call, read under its name or through its
                          // descriptor (not read for a row found missing; nothing when its name, read,
                          // holds another item)
  // The element's identity under its new name, where the rename gave it
  // another number (a file system whose names own their numbers: sshfs);
  // unknown when it kept its own.
  platform::ItemIdentity renumerote;
  // The rename reached another item, put under the element's name meanwhile,
  // and that item could not be given its name back: where it stands now
  // (native path; empty when there was no such item, or it went back).
  QString autreNonRemis;
  // Where the rename had to leave items under names the user did not give
  // (native paths: another program's save that could not go back, a second
  // name of a file that could not go), whether the row succeeded or not.
  QStringList laisses;
};

// What the caller has just read of the element, in the folder that holds it:
// its lstat, which the caller has checked to be the row's item, and that
// folder kept open (required: nothing is done by path). The rename goes
// through that folder by name and is read back; the steps that change the
// item itself (unlock, date, lock) reach it through a descriptor on it.
struct ElementLu {
  Disque::Info info;
  int dossierFd = -1;
  // The element held since that read (`info` read through it), or null: then
  // held at its first step that needs it, and checked then.
  Disque::Tenu* tenu = nullptr;
  // The pass's old names waiting in that folder (Disque::RenommerDans), or
  // null, and that folder's identity, which tells it.
  platform::WaitingAside* departs = nullptr;
  platform::ItemIdentity dossier{};
  // The whole lstat behind `info`, when it was read by name and nothing was
  // done to the item since (null otherwise): the rename's way around takes it
  // for its own first look.
  const struct stat* vu = nullptr;
};

// Sets the modification date of the item `nom` (bytes) of a folder kept open
// again (after a rename inside it changed its date), only while the name
// stands for `element`, and checks it in whole seconds, as the date step does.
bool RefixerDate(int dossierFd, const QByteArray& nom, const platform::ItemIdentity& element, qint64 dateMs);

// The whole seconds of a date in milliseconds, rounded down (before 1970
// too): what the date steps check a date by.
qint64 SecondesDeDate(qint64 dateMs);

// chemin: the element's native path; nouveauNom: column 7 of the row.
ResultatTraitement TraiterFichDisque(const QString& chemin, const QString& nouveauNom, bool dossier, bool verrouille,
                                     const ReglagesTraitement& r, const ElementLu& lu,
                                     const std::function<bool(const QString&)>& hookDossier = {});
