#pragma once
// Saving one of the program's own files of its data folder (the preferences
// and the font list) whole or not at all: the bytes go to a new file beside
// the target, which replaces the target only when every byte has reached it.
// A full disk or any other write failure leaves the old file byte-for-byte as
// it was. The file is written only where it is (platform/OwnFile.h): through a
// link only when the link and the file it leads to are the running user's; a
// folder, a pipe, a device, another user's item or a link that leads nowhere
// is refused. (The lists a tool saves in a folder the user chose go through
// platform/NomChoisi.h and platform/RegularFile.h instead.)

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Fncts {

struct ResultatEcriture {
  bool ok = false;
  QString erreur;  // the reason, in the interface's language, when !ok; empty otherwise
  int code = 0;    // the system's error number of a failed save, 0 otherwise
  // Where items stay under names the user did not give: an old file the save
  // could neither remove nor put back, what killed saves left that could not
  // be proven the program's own; on success too.
  QStringList laisseSous;
};

// Writes `octets` as the whole new content of the file at `chemin` (native
// path). The folder must exist; nothing is created when it does not.
ResultatEcriture EcrireFichierSur(const QString& chemin, const QByteArray& octets);

// The reason, for the user, why a save of one of the program's own files
// failed with the system's error number `code` (platform::saveOwnFile).
QString RaisonEcriture(int code);

}  // namespace Fncts
