/*
 * Collects the matching children of one folder during a walk, asking the confirmation for each,
 * then deletes the queued items in order and writes an #E2 line for each one left.
 */
#include "tools/cldoss/NettoiDossier.h"

#include "platform/PathText.h"

NettoiDossier::NettoiDossier(NettoiEtat& run, const QString& dossier) : run_(run), dossier_(dossier) {}

bool NettoiDossier::continuer() const { return !run_.arretDemande(); }

bool NettoiDossier::enfant(const QString& nom, bool estDossierReel, const struct stat* vu) {
  if (!run_.noms_.contient(nom)) return estDossierReel;
  ReponseSupp r = ReponseSupp::Supprimer;
  // With no confirmation set, r stays Supprimer and every match is queued.
  if (run_.ops_.confirmer) r = run_.ops_.confirmer(platform::displayPathFor(platform::joinPath(dossier_, nom), estDossierReel));
  if (r == ReponseSupp::Supprimer) {
    ASupprimer a{nom, estDossierReel, vu != nullptr};
    if (vu) a.vu = *vu;
    aSupprimer_.append(a);
  } else if (r == ReponseSupp::Arreter && run_.ops_.demanderArret) {
    run_.ops_.demanderArret();
  }
  return false;  // a matched folder is never entered, whatever the answer
}

void NettoiDossier::illisible() { run_.dossierIllisible(dossier_); }

void NettoiDossier::terminer(const Suppression& supprimer) {
  for (const ASupprimer& a : std::as_const(aSupprimer_)) {
    platform::DeleteOutcome fin = platform::DeleteOutcome::Stopped;
    // An item whose lstat failed is never passed to supprimer and counts as failed; without
    // supprimer, or once a stop is asked, the outcome stays Stopped and the item is only reported.
    if (supprimer && !run_.arretDemande()) fin = a.lu ? supprimer(a.nom, a.vu) : platform::DeleteOutcome::Failed;
    if (fin == platform::DeleteOutcome::Gone) continue;
    // A failed deletion ends the run, as a stop does.
    if (fin == platform::DeleteOutcome::Failed && run_.ops_.demanderArret) run_.ops_.demanderArret();
    run_.lignes_.append(QStringLiteral(" \u2022 #E2\t") +
                        platform::displayPathFor(platform::joinPath(dossier_, a.nom), a.dossier));
  }
  aSupprimer_.clear();
}
