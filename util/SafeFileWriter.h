#pragma once
// Saving one of the program's own files (preferences, font cache, list files)
// whole or not at all: the bytes go to a temporary file beside the target,
// which replaces the target only when every byte has reached it. A full disk
// or any other write failure leaves the old file byte-for-byte as it was.
// A target that is a symbolic link is written through to the file it names.

#include <QByteArray>
#include <QString>

namespace Fncts {

struct ResultatEcriture {
  bool ok = false;
  QString erreur;  // the system's reason when !ok, empty otherwise
};

// Writes `octets` as the whole new content of the file at `chemin` (native
// path). The folder must exist; nothing is created when it does not.
ResultatEcriture EcrireFichierSur(const QString& chemin, const QByteArray& octets);

}  // namespace Fncts
