#include "elementops/FichierChecksum.h"

#include <QStringList>
#include <cerrno>

#include "elementops/ChecksumFichier.h"
#include "platform/ItemFlags.h"
#include "platform/ItemInfo.h"
#include "platform/RegularFile.h"
#include "util/SafeFileWriter.h"

namespace ElementOps {

namespace {
// A checksum file is three short lines: anything longer is not one of ours
// as it stands, and is rewritten like a changed one.
constexpr qint64 kTailleLue = 64 * 1024;

ResultatFichierChecksum resultat(IssueFichierChecksum issue, const QString& fichier, const QString& checksum = {}) {
  ResultatFichierChecksum r;
  r.issue = issue;
  r.fichier = fichier;
  r.checksum = checksum;
  return r;
}
}  // namespace

bool nomBaseValide(const QString& nom) {
  return !nom.isEmpty() && nom != QLatin1String("##########") && !nom.contains(QLatin1Char('/')) &&
         nom != QLatin1String(".") && nom != QLatin1String("..") && !nom.contains(QLatin1Char('\n')) &&
         !nom.contains(QLatin1Char('\r')) && !nom.contains(QChar(0));
}

QString nomFichierChecksum(const QString& nouveauNomBase) { return nouveauNomBase + QStringLiteral("-cs.txt"); }

QByteArray contenuFichierChecksum(const QString& algo, const QString& nomBase, const QString& checksum) {
  return (algo + QStringLiteral("_Checksum ") + nomBase + QStringLiteral("\n\n") + checksum + QLatin1Char('\n'))
      .toUtf8();
}

QString checksumStocke(const QByteArray& contenu) {
  QByteArray texte = contenu;
  if (texte.startsWith("\xEF\xBB\xBF")) texte.remove(0, 3);
  texte.replace("\r\n", "\n");
  texte.replace('\r', '\n');
  const QList<QByteArray> lignes = texte.split('\n');
  if (lignes.size() < 3) return {};
  return QString::fromUtf8(lignes.at(2)).trimmed();
}

bool aReecrire(const QByteArray& contenu, const QString& checksum) {
  return checksumStocke(contenu).compare(checksum, Qt::CaseInsensitive) != 0;
}

ResultatFichierChecksum verifierFichierChecksum(const QString& element, const QString& nouveauNomBase,
                                                const QString& dossier, const QString& algo,
                                                const std::atomic<bool>* stop) {
  if (!nomBaseValide(nouveauNomBase)) return resultat(IssueFichierChecksum::NomInvalide, {});
  const QString fichier =
      (dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/')) + nomFichierChecksum(nouveauNomBase);

  const platform::ItemInfo avant = platform::itemInfo(fichier, false);
  if (!avant.exists) return resultat(IssueFichierChecksum::Absent, fichier);
  if (!avant.isFile) return resultat(IssueFichierChecksum::PasUnFichier, fichier);
  const platform::RegularFileRead lu =
      platform::readRegularFile(fichier, kTailleLue, platform::RegularFileLinks::NoFollow);
  using Lecture = platform::RegularFileRead::Status;
  if (lu.status == Lecture::Unreadable) {
    const bool remplace = lu.errorCode == ELOOP || lu.errorCode == EINVAL;  // swapped since the look
    return resultat(remplace ? IssueFichierChecksum::PasUnFichier : IssueFichierChecksum::Illisible, fichier);
  }

  const ChecksumsFichier c = checksumsFichier(element, {algo}, stop);
  if (c.statut == platform::FileHashes::Status::Stopped) return resultat(IssueFichierChecksum::Arrete, fichier);
  if (!c.ok()) return resultat(IssueFichierChecksum::ChecksumEchoue, fichier);
  const QString checksum = c.hex.first();
  if (!aReecrire(lu.bytes, checksum)) return resultat(IssueFichierChecksum::Inchange, fichier, checksum);

  // A locked file (its write bit off) is the user's "leave it as it is".
  if (platform::isLocked(fichier)) return resultat(IssueFichierChecksum::Verrouille, fichier, checksum);
  if (stop && stop->load()) return resultat(IssueFichierChecksum::Arrete, fichier, checksum);
  // Looked at once more just before the write: still a regular file, never a link.
  if (!platform::itemInfo(fichier, false).isFile) return resultat(IssueFichierChecksum::PasUnFichier, fichier, checksum);
  const bool ecrit = ecrireFichierChecksum(fichier, contenuFichierChecksum(algo, nouveauNomBase, checksum));
  return resultat(ecrit ? IssueFichierChecksum::Reecrit : IssueFichierChecksum::EcritureEchouee, fichier, checksum);
}

bool ecrireFichierChecksum(const QString& chemin, const QByteArray& contenu) {
  return Fncts::EcrireFichierSur(chemin, contenu).ok;
}

}  // namespace ElementOps
