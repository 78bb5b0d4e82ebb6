#pragma once
// Checksum files: "<new base name>-cs.txt" in a folder the user picks, three
// lines with LF ends: "<algorithm>_Checksum <base name>", an empty line, the
// checksum in lower-case hexadecimal. They are checked against the element's
// checksum and rewritten when the stored one differs (the lines not changed
// keep their bytes, their ends included); never created, never written
// through a link, never left half-written. A base name is the bytes
// it names (NameCodec), in the file's name and on its first line alike.

#include <QByteArray>
#include <QString>
#include <atomic>

#include "platform/HeldFolder.h"

namespace platform {
class PlacedItem;
}

namespace ElementOps {

// The new base name (column 3) must be one plain name: not empty, not the
// missing-item marker "##########", no "/", not "." or "..", no line end.
bool nomBaseValide(const QString& nouveauNomBase);

// "<base>-cs.txt", as the bytes of the name.
QByteArray nomFichierChecksum(const QString& nouveauNomBase);

// The whole file: "<algo>_Checksum <base>\n\n<checksum>\n".
QByteArray contenuFichierChecksum(const QString& algo, const QString& nomBase, const QString& checksum);

// The file `ancien` made to hold the three lines above: a line already right,
// and every line after the third, keeps its bytes and its end; a line changed
// keeps its end; a line added, or a changed one that had none, takes the
// file's first line end (LF when it has none).
QByteArray contenuReecrit(const QByteArray& ancien, const QString& algo, const QString& nomBase,
                          const QString& checksum);

// The checksum stored on the third line (a UTF-8 byte-order mark skipped,
// CR LF, CR or LF ends, spaces around it dropped); empty when there is none.
QString checksumStocke(const QByteArray& contenu);

// Whether a file with this content must be rewritten to hold `checksum`:
// its stored checksum differs (letter case does not count).
bool aReecrire(const QByteArray& contenu, const QString& checksum);

enum class IssueFichierChecksum {
  Inchange,         // the stored checksum is the element's
  Reecrit,          // rewritten with the element's checksum
  NomInvalide,      // column 3 is not one plain name
  Absent,           // no checksum file of that name: none is created
  PasUnFichier,     // a link, a folder or a special file stands under that name
  Illisible,        // the checksum file cannot be read (or is far too large to be one)
  Verrouille,       // the checksum file may not be written (its write bit is off)
  ChecksumEchoue,   // the element could not be read whole: nothing written
  EcritureEchouee,  // the rewrite failed, or the file changed meanwhile; the file there stays as it is
  Arrete,           // stopped before the end
  Introuvable,      // the row's element is no longer the one added, or is gone: nothing read or written
};

struct ResultatFichierChecksum {
  IssueFichierChecksum issue = IssueFichierChecksum::NomInvalide;
  QString fichier;   // the checksum file's path (empty when the name was refused)
  QString checksum;  // the element's checksum, when it was computed
  // Where the rewrite left an item under a name the user did not give (an
  // item it could neither remove nor put back: platform/NewItems.h,
  // takePlaceAt), whatever the outcome; empty otherwise.
  QString laisseSous;
  bool echec() const { return issue != IssueFichierChecksum::Inchange && issue != IssueFichierChecksum::Reecrit; }
};

// The whole check of one element, reached as its row added it: its checksum file in `dossier` (held open
// since it was chosen) is found, read, compared with the element's checksum
// by `algo` (a known name, see AlgosHash::connu) and rewritten when it
// differs, in place of the very file read, keeping its mode. Line 1 names the
// new base name. The checksum file is looked at before the element is read,
// so a missing one costs no read of a large element. `stop` is checked while
// the element is read.
ResultatFichierChecksum verifierFichierChecksum(const platform::PlacedItem& element, const QString& nouveauNomBase,
                                                const platform::HeldFolder& dossier, const QString& algo,
                                                const std::atomic<bool>* stop = nullptr);

}  // namespace ElementOps
