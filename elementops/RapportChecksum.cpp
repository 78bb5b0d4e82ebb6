/*
 * Turns the per-file results of the checksum pass into the closing report. Rows whose element was
 * not found come first, as not done. Each result then counts as unchanged, rewritten or not done,
 * with a line for each rewritten or not-done file. Any place a rewrite left an item joins laisses.
 * The counts make the message, and the lines together with those places make the explanation.
 */
#include "elementops/RapportChecksum.h"

#include "platform/PathText.h"
#include "util/LaisseSous.h"
#include "util/RunReport.h"

namespace ElementOps {

QString raison(IssueFichierChecksum issue) {
  // The text that follows "Non traité" in the report for each outcome. The two successful outcomes
  // also have a text, though the report puts none after their lines.
  switch (issue) {
    case IssueFichierChecksum::Inchange: return QStringLiteral("inchangé");
    case IssueFichierChecksum::Reecrit: return QStringLiteral("réécrit");
    case IssueFichierChecksum::NomInvalide: return QStringLiteral("nouveau nom invalide");
    case IssueFichierChecksum::Absent: return QStringLiteral("fichier Checksum absent");
    case IssueFichierChecksum::PasUnFichier: return QStringLiteral("pas un fichier ordinaire");
    case IssueFichierChecksum::Illisible: return QStringLiteral("fichier Checksum illisible");
    case IssueFichierChecksum::Verrouille: return QStringLiteral("fichier Checksum verrouillé");
    case IssueFichierChecksum::ChecksumEchoue: return QStringLiteral("Checksum impossible à calculer");
    case IssueFichierChecksum::EcritureEchouee: return QStringLiteral("écriture impossible");
    case IssueFichierChecksum::Arrete: return QStringLiteral("arrêté avant d'être traité");
    case IssueFichierChecksum::Introuvable: return QStringLiteral("élément introuvable");
  }
  // Reached only for a value outside the enumeration.
  return {};
}

RapportChecksums rapportChecksums(const QString& algo, const QList<FichierTraite>& fichiers,
                                  const QStringList& introuvables, const QStringList& laisses) {
  // Elements not found count as not done from the start.
  int reecrits = 0, inchanges = 0, nonTraites = int(introuvables.size());
  QStringList lignes;
  RapportChecksums out;
  out.laisses = laisses;
  // A long path is shortened, never the reason after it.
  const auto nonTraite = [](const QString& chemin, IssueFichierChecksum issue) {
    return RapportFin::ligneChemin(QStringLiteral("Non traité : "), chemin, QStringLiteral(" (%1)").arg(raison(issue)));
  };
  for (const QString& chemin : introuvables) lignes << nonTraite(chemin, IssueFichierChecksum::Introuvable);
  for (const FichierTraite& f : fichiers) {
    const ResultatFichierChecksum& r = f.resultat;
    // A file line names the checksum file by platform::itemName of its path. When the name was
    // refused and there is no path, the row's element is named instead.
    const QString nom = r.fichier.isEmpty() ? f.element : platform::itemName(r.fichier);
    if (!r.laisseSous.isEmpty()) out.laisses << r.laisseSous;
    // Unchanged files are counted but get no line.
    if (r.issue == IssueFichierChecksum::Inchange) {
      ++inchanges;
    } else if (r.issue == IssueFichierChecksum::Reecrit) {
      ++reecrits;
      lignes << RapportFin::ligneChemin(QStringLiteral("Réécrit : "), nom, QString());
    } else {
      ++nonTraites;
      lignes << nonTraite(nom, r.issue);
    }
  }
  // The run fails when any file was not done or any item was left, even if every other file was
  // rewritten.
  out.echec = nonTraites > 0 || !out.laisses.isEmpty();
  out.message = QStringLiteral("Fichiers Checksum %1 : %2 réécrit(s), %3 inchangé(s), %4 non traité(s).")
                    .arg(algo)
                    .arg(reecrits)
                    .arg(inchanges)
                    .arg(nonTraites);
  out.explication = LaisseSous::avecLignes(RapportFin::montreLignes(lignes), out.laisses);
  return out;
}

}  // namespace ElementOps
