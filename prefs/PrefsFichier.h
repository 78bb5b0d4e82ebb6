#pragma once
// The preferences file "Brindlemorrow Prefs.txt": reading it into plain
// settings (defaults, key loop, post-load computations) and writing them.
// No widget and no dialog: the caller beeps, shows messages and applies.

#include "prefs/PrefsDonnees.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct PrefsContexte {
  int largeurEcran = 1920;        // first screen
  int hauteurEcran = 1080;
  int largeurMinWinMain = 820;
  int hauteurMinWinMain = 560;
  // Column (0 extensions, 1 types, 2 creators) of the built-in extension
  // table, installed when there is no file.
  std::function<QStringList(int)> tabExtDefaut;
  // Repair of a line that is not valid UTF-8 (its result is used as UTF-8).
  std::function<QByteArray(const QByteArray&)> reparerEncodage;
  // Beyond this size the rest of the file is not read (a read failure).
  qint64 tailleMax = 32 * 1024 * 1024;
};

struct PrefsResultat {
  bool resultat = false;        // True: no file, or reading stopped before the end
  bool fichierAbsent = false;
  bool erreurLecture = false;   // caller: three beeps and the reading-error message
  bool bipListesWeb = false;    // caller: one beep (web lists of unequal length)
  int lignes = 0;               // lines read
};

namespace PrefsFichier {

inline const QString NomFichier = QStringLiteral("Brindlemorrow Prefs.txt");

// Lines of the file's bytes: a leading byte-order mark skipped, cut at CR LF,
// CR or LF, each line repaired when it is not valid UTF-8 (by `reparer`, or
// by the program's encoding repair when none is given).
QStringList lignes(const QByteArray& octets,
                   const std::function<QByteArray(const QByteArray&)>& reparer = {});

// Reader steps from the help-tag scan on: defaults, key loop, post-load
// computations (volume, main-window frame, icon-size choice, web lists).
// `d` holds the live values before the call.
void appliquer(const QStringList& lignes, PrefsDonnees& d, const PrefsContexte& ctx,
               PrefsResultat& res);

// The whole reader for the file in `dossier` (native path of the data folder).
PrefsResultat lire(const QString& dossier, PrefsDonnees& d, const PrefsContexte& ctx);

// The lines (77 with the three tool windows), LF-terminated, UTF-8.
QByteArray texte(const PrefsDonnees& d);

// Writes the whole file in `dossier` at once (util/SafeFileWriter.h). False
// on any failure, with its reason in *raison when given; an existing file is
// then left as it was. *laisseSous (when given): where items stay under names
// the user did not give (ResultatEcriture), on success too.
bool ecrire(const QString& dossier, const PrefsDonnees& d, QString* raison = nullptr,
            QStringList* laisseSous = nullptr);

}  // namespace PrefsFichier
