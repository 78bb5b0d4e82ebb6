#pragma once
// One line of the alias list file, and the relative paths it carries.
//
// A relative path is taken from the chosen folder's canonical path (the
// root): "/" alone is the root itself, "/2023/Best" an item below it, and a
// folder's path ends with "/" ("/Albums/"). In the file the separator is ":"
// (the list files stay readable by the program on other systems):
//   ":2023:Best" TAB ":Albums:"
// The line end (CR LF) is the list-file writer's. Names the file cannot
// carry (":" inside a name, TAB, CR, LF, bytes that are not UTF-8) make the
// line impossible: the link is reported " • #M5" and not written.

#include <QString>
#include <QStringView>
#include <optional>

namespace AliasLigne {

// A name the file can carry.
bool nomTransportable(QStringView nom);
// A field of a file that can name items of this system: its names are
// separated by ":" only (a "/" is no character of a name here), hold no NUL,
// and were UTF-8 in the file (lines read with FichierListe::Invalides::Garder).
bool champLisible(QStringView champ);

// Relative path -> its field in the file; nothing when a name cannot be carried.
std::optional<QString> versFichier(QStringView relatif);
// Field of the file -> relative path (every ":" becomes "/").
QString depuisFichier(QStringView champ);

// The line for a link and its target (relative paths), without line end.
std::optional<QString> ligne(QStringView relLien, QStringView relCible);

// The two fields of a line, as relative paths: the text before the first TAB
// (the whole line without one) and the text between the first and the
// second TAB; anything after a second TAB is ignored. A field that is not
// champLisible() makes the line unreadable, whatever it resolves to.
struct Champs {
  QString lien;
  QString cible;
  bool lisibles = true;
};
Champs decouper(QStringView ligne);

// Inside test on one canonical root (native path, no trailing "/" except for
// "/" itself): a path is inside when it is the root or begins with the root
// followed by "/" ("/x/Photos 2023" is not inside "/x/Photos"). Gives the
// relative path ("/" for the root; estDossier adds the final "/"), or
// nothing when outside.
std::optional<QString> relatifDedans(QStringView racine, QStringView chemin, bool estDossier);

// Relative path -> native path below the root ("/" alone: the root; one
// trailing "/" dropped).
QString absolu(QStringView racine, QStringView relatif);

}  // namespace AliasLigne
