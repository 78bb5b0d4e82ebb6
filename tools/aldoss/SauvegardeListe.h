#pragma once
// Saving an alias list at the name the user chose in the save dialog (which
// asked before replacing). The new file is whole before it replaces anything:
//  - nothing there, or a file: the list is written beside it and takes the
//    name in one step (the old file stays whole on any failure);
//  - a symbolic link: the link itself is replaced the same way; what it
//    leads to is never opened, written or removed;
//  - a folder, or anything else (a pipe, a device): never touched.

#include <QString>
#include <QStringList>

namespace SauvegardeListe {

enum class Issue {
  Ecrit,                   // the file holds the list
  RemplacementImpossible,  // a folder or another kind of item holds the name: nothing done
  Echec,                   // the writing failed: nothing changed
};

struct Resultat {
  Issue issue = Issue::Echec;
  QString erreur;  // the system's reason for Echec
};

// Writes `lignes` (each followed by CR LF, UTF-8) as the list file `chemin`.
Resultat sauver(const QString& chemin, const QStringList& lignes);

}  // namespace SauvegardeListe
