/*
 * Checks, and when needed rewrites, the checksum file of one element. verifierFichierChecksum
 * first validates the new base name and reads the file named from it in the held folder without
 * following links. It then hashes the element and rewrites only when the stored checksum differs
 * and the file's owner write bit is set. contenuReecrit builds the new bytes line by line from the
 * old ones, so lines already right keep their bytes and ends. checksumStocke and aReecrire decide
 * whether any change is needed at all.
 */
#include "elementops/FichierChecksum.h"

#include <QStringList>
#include <sys/stat.h>

#include <cerrno>

#include "elementops/ChecksumFichier.h"
#include "platform/NameCodec.h"
#include "platform/PlacedItem.h"
#include "platform/RegularFile.h"
#include "util/ListFile.h"

namespace ElementOps {

namespace {
// A checksum file is three short lines: anything far longer is not one of
// ours, and is never written over.
constexpr qint64 kTailleLue = 64 * 1024;

// Builds a result with laisseSous left empty; the caller fills it after a rewrite that reports a
// leftover.
ResultatFichierChecksum resultat(IssueFichierChecksum issue, const QString& fichier, const QString& checksum = {}) {
  ResultatFichierChecksum r;
  r.issue = issue;
  r.fichier = fichier;
  r.checksum = checksum;
  return r;
}

// The algorithm name in UTF-8, then the base name encoded by NameCodec, so the line names the same
// bytes as the file's own name.
QByteArray premiereLigne(const QString& algo, const QString& nomBase) {
  return algo.toUtf8() + QByteArrayLiteral("_Checksum ") + platform::encodeName(nomBase);
}
}  // namespace

// Besides the cases listed in the header, a NUL character is refused too.
bool nomBaseValide(const QString& nom) {
  return !nom.isEmpty() && nom != QLatin1String("##########") && !nom.contains(QLatin1Char('/')) &&
         nom != QLatin1String(".") && nom != QLatin1String("..") && !nom.contains(QLatin1Char('\n')) &&
         !nom.contains(QLatin1Char('\r')) && !nom.contains(QChar(0));
}

QByteArray nomFichierChecksum(const QString& nouveauNomBase) {
  return platform::encodeName(nouveauNomBase) + QByteArrayLiteral("-cs.txt");
}

QByteArray contenuFichierChecksum(const QString& algo, const QString& nomBase, const QString& checksum) {
  return premiereLigne(algo, nomBase) + QByteArrayLiteral("\n\n") + checksum.toLatin1() + '\n';
}

QByteArray contenuReecrit(const QByteArray& ancien, const QString& algo, const QString& nomBase,
                          const QString& checksum) {
  // A byte-order mark, when present, is copied as it was, and the lines are read after it.
  const qsizetype marque = FichierListe::tailleMarqueOrdre(ancien);
  const QList<FichierListe::LigneBrute> lignes = FichierListe::lignesBrutes(QByteArrayView(ancien).sliced(marque));
  // The first non-empty line end is taken as the file's end, for lines added or left without one;
  // a file with no line end at all uses LF.
  QByteArrayView finDuFichier = "\n";
  for (const FichierListe::LigneBrute& l : lignes) {
    if (!l.fin.isEmpty()) {
      finDuFichier = l.fin;
      break;
    }
  }
  const QByteArray voulues[3] = {premiereLigne(algo, nomBase), QByteArray(), checksum.toLatin1()};
  // At least three lines are produced; lines past the third are copied as they stand.
  const qsizetype total = qMax<qsizetype>(3, lignes.size());
  QByteArray neuf = ancien.left(marque);
  for (qsizetype i = 0; i < total; ++i) {
    const bool existe = i < lignes.size();
    const bool gardee = existe && (i >= 3 || lignes[i].texte == voulues[i]);
    neuf += gardee ? lignes[i].texte : QByteArrayView(voulues[i]);
    QByteArrayView fin = existe ? lignes[i].fin : QByteArrayView();
    // A line left as it was ends the file as it did; any other needs an end.
    if (fin.isEmpty() && (!gardee || i + 1 < total)) fin = finDuFichier;
    neuf += fin;
  }
  return neuf;
}

QString checksumStocke(const QByteArray& contenu) {
  const QList<FichierListe::LigneBrute> lignes =
      FichierListe::lignesBrutes(QByteArrayView(contenu).sliced(FichierListe::tailleMarqueOrdre(contenu)));
  // With fewer than three lines there is no stored checksum, and the empty result makes aReecrire
  // true for any computed checksum.
  if (lignes.size() < 3) return {};
  return QString::fromUtf8(lignes.at(2).texte).trimmed();
}

bool aReecrire(const QByteArray& contenu, const QString& checksum) {
  // A stored upper-case checksum equal to the computed lower-case one does not cause a rewrite.
  return checksumStocke(contenu).compare(checksum, Qt::CaseInsensitive) != 0;
}

ResultatFichierChecksum verifierFichierChecksum(const platform::PlacedItem& element, const QString& nouveauNomBase,
                                                const platform::HeldFolder& dossier, const QString& algo,
                                                const std::atomic<bool>* stop) {
  // An element no longer in its place is reported before anything is read, with no path.
  if (!element.ok()) return resultat(IssueFichierChecksum::Introuvable, {});
  if (!nomBaseValide(nouveauNomBase)) return resultat(IssueFichierChecksum::NomInvalide, {});
  const QByteArray nom = nomFichierChecksum(nouveauNomBase);
  const QString fichier = dossier.childPath(nom);

  // Never through a link, nor from anything but a regular file.
  const platform::RegularFileRead lu =
      platform::readRegularFileAt(dossier.fd(), nom, kTailleLue, platform::RegularFileLinks::NoFollow);
  using Lecture = platform::RegularFileRead::Status;
  // ENOENT means there is no checksum file, and none is created. ELOOP or EINVAL are taken as a
  // link or an item that is not a regular file. Any other error is Illisible.
  if (lu.status != Lecture::Read) {
    if (lu.errorCode == ENOENT) return resultat(IssueFichierChecksum::Absent, fichier);
    const bool autre = lu.errorCode == ELOOP || lu.errorCode == EINVAL;
    return resultat(autre ? IssueFichierChecksum::PasUnFichier : IssueFichierChecksum::Illisible, fichier);
  }

  // Only the one algorithm is asked for, and its hexadecimal result is the first entry of hex. A
  // stop during hashing is reported apart from a failure.
  const ChecksumsFichier c = checksumsFichier(element, {algo}, stop);
  if (c.statut == platform::FileHashes::Status::Stopped) return resultat(IssueFichierChecksum::Arrete, fichier);
  if (!c.ok()) return resultat(IssueFichierChecksum::ChecksumEchoue, fichier);
  const QString checksum = c.hex.first();
  // An equal checksum returns before the write bit is looked at, so a locked file that is already
  // right reports Inchange.
  if (!aReecrire(lu.bytes, checksum)) return resultat(IssueFichierChecksum::Inchange, fichier, checksum);

  // A locked file (its write bit off) is the user's "leave it as it is".
  if (!(lu.state.mode & S_IWUSR)) return resultat(IssueFichierChecksum::Verrouille, fichier, checksum);
  // The stop flag is checked once more just before writing, so a stop after hashing leaves the
  // file untouched.
  if (stop && stop->load()) return resultat(IssueFichierChecksum::Arrete, fichier, checksum);
  QByteArray laisse;
  // lu.state, taken when the file was read, goes to the rewrite along with the rebuilt bytes.
  // laisse receives a name only when an item was left behind.
  const int err = platform::rewriteRegularFileAt(dossier.fd(), nom, lu.state,
                                                 contenuReecrit(lu.bytes, algo, nouveauNomBase, checksum), &laisse);
  ResultatFichierChecksum r =
      resultat(err == 0 ? IssueFichierChecksum::Reecrit : IssueFichierChecksum::EcritureEchouee, fichier, checksum);
  // laisseSous is filled whatever the outcome, a successful rewrite included.
  if (!laisse.isEmpty()) r.laisseSous = dossier.childPath(laisse);
  return r;
}

}  // namespace ElementOps
