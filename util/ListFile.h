#pragma once
// The program's list files (alias lists, checksum files): UTF-8 text, one
// entry per line. Reading repairs bytes that are not valid UTF-8 (the
// program's encoding repair), skips a UTF-8 byte-order mark and accepts CR LF,
// CR and LF line ends alike. The bytes to write are made here (texte); the
// tool that owns a list writes them, whole or not at all.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace FichierListe {

// Beyond these a file is refused rather than read: a hostile or mistaken file
// must not take the memory (a list of a million lines is already far beyond
// any tree the program walks).
inline constexpr qint64 TailleMax = 32 * 1024 * 1024;
inline constexpr qsizetype LignesMax = 1024 * 1024;

enum class FinDeLigne { CrLf, Lf };

struct Lecture {
  enum class Etat { Lu, Illisible, TropGrand };
  Etat etat = Etat::Illisible;
  QStringList lignes;  // empty unless Lu
  QString erreur;      // the reason unless Lu
  bool ok() const { return etat == Etat::Lu; }
};

// One line of a file's bytes as it stands: its text and its end ("\r\n", "\r",
// "\n", or nothing for a last line without one).
struct LigneBrute {
  QByteArrayView texte;
  QByteArrayView fin;
};

// The length of the UTF-8 byte-order mark that begins `octets` (3), else 0.
qsizetype tailleMarqueOrdre(QByteArrayView octets);

// The line that begins at `debut` (a position inside `octets`), cut at CR LF,
// CR or LF.
LigneBrute ligneA(QByteArrayView octets, qsizetype debut);

// Every line of `octets` as ligneA cuts it (a byte-order mark is not skipped):
// their bytes end to end are `octets` again, so a rewrite can keep a line as
// it was, its end included.
QList<LigneBrute> lignesBrutes(QByteArrayView octets);

// Lines of a file's bytes: a leading byte-order mark skipped, cut at CR LF, CR
// or LF; no line after a final line end. Each line that is not valid UTF-8 is
// repaired by `reparer`, or by the program's encoding repair when none is
// given. At most `lignesMax` lines are taken; `complet`, when given, tells
// whether there were more.
QStringList decouper(const QByteArray& octets, const std::function<QByteArray(const QByteArray&)>& reparer = {},
                     qsizetype lignesMax = -1, bool* complet = nullptr);

// What becomes of a line that is not valid UTF-8.
enum class Invalides {
  Reparer,  // the program's encoding repair (bytes it cannot take are dropped)
  Garder,   // kept as its bytes (platform/NameCodec.h): a name read from it is
            // never another name, and a reader can refuse it
};

// Reads the list file at `chemin` (a link is followed; only a regular file is
// read). More than `tailleMax` bytes or `lignesMax` lines is TropGrand.
Lecture lire(const QString& chemin, qint64 tailleMax = TailleMax, qsizetype lignesMax = LignesMax,
             Invalides invalides = Invalides::Reparer);

// The file's bytes: UTF-8, no byte-order mark, every line followed by `fin`,
// the last one included.
QByteArray texte(const QStringList& lignes, FinDeLigne fin);

}  // namespace FichierListe
