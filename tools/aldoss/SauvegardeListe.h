#pragma once
// Saving an alias list at the name the user chose in the save dialog (which
// asked before replacing), through the folder held since the choice
// (platform::NomChoisi). The new file is whole before it replaces anything:
//  - nothing there, or a file: the list takes the name in one step (the old
//    file, whose mode the list keeps, stays whole on any failure);
//  - a symbolic link: the link itself is replaced the same way; what it
//    leads to is never opened, written or removed;
//  - a folder, or anything else (a pipe, a device): never touched;
//  - an item put at the name since the choice: never touched.
// A save also removes the partial lists a killed save left in that folder.

#include <QString>
#include <QStringList>

namespace platform {
class NomChoisi;
}

namespace SauvegardeListe {

enum class Issue {
  Ecrit,                   // the file holds the list
  RemplacementImpossible,  // a folder or another kind of item holds the name: nothing done
  Echec,                   // the writing failed: nothing changed
};

struct Resultat {
  Issue issue = Issue::Echec;
  QString erreur;      // the system's reason for Echec
  QString laisseSous;  // where the save left an item under a name the user did not give; empty otherwise
};

// Writes `lignes` (each followed by CR LF, UTF-8; none holds a line break)
// as the list file at the name chosen.
Resultat sauver(const platform::NomChoisi& nom, const QStringList& lignes);
// The same for the name at `chemin` as it stands now.
Resultat sauver(const QString& chemin, const QStringList& lignes);

}  // namespace SauvegardeListe
