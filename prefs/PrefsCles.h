#pragma once
// The fixed keys of the preferences file, in written order: for each, its key
// text, how one line's value is read and how the value is written. Each tool
// window adds two keys of its own, written at PlaceOutils in the order of
// PrefsDonnees::outils.

#include "prefs/PrefsDonnees.h"

#include <QLatin1String>
#include <QString>
#include <span>

// Working values that exist only while the file is read.
struct PrefsLecture {
  explicit PrefsLecture(PrefsDonnees& donnees) : d(donnees) {}
  PrefsDonnees& d;
  qint16 volumeCharge = -1;
  PrefsFormes::Cadre cadreCharge{-1, -1, 0, 0};
  qint16 taillIconEnAttente = 0;
  QString findCharge;
  QString replCharge;
};

struct PrefsCle {
  QLatin1String texte;
  void (*lire)(PrefsLecture& l, const QString& valeur);
  QString (*ecrire)(const PrefsDonnees& d);
};

namespace PrefsCles {

inline constexpr QLatin1String Separateur{" :@: "};
inline constexpr QLatin1String CleHelpTag{"Afficher HelpTag :@: "};

std::span<const PrefsCle> table();  // the 71 fixed keys, in written order
// Index in table() before which the tool windows' keys are written (after
// the folder-window appearance window's frame).
inline constexpr int PlaceOutils = 9;

// A tool window's keys: its shown-at-quit flag and its frame.
QString cleAffichee(const QString& outil);  // "Aff F <name>"
QString cleCadre(const QString& outil);     // "Fenetre <name>"
// Reads one line when its key is a tool window's (letter case ignored).
bool lireOutil(PrefsLecture& l, const QString& cle, const QString& valeur);

// Index of a key text in the table, letter case ignored; -1 when unknown.
int indexCle(const QString& cle);

// Built-in web purge settings.
extern const QString CarAutorisesWebDefaut;  // 80 characters
extern const QString CarFindWebDefaut;       // 46 entries joined by ":"
extern const QString CarReplWebDefaut;       // 46 entries joined by ":"

// The defaults set before the key loop.
void poserDefauts(PrefsLecture& l);

}  // namespace PrefsCles
