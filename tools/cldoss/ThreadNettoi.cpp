/*
 * Runs one cleaning pass on the calling worker. It wraps the job context in stop and confirmation
 * callbacks, hands them with the list of names to NettoiRun, walks the chosen folder and returns
 * the report lines and the items left behind. A local flag lets the run stop itself without
 * touching the job's own stop request.
 */
#include "tools/cldoss/ThreadNettoi.h"

#include <atomic>

#include "jobs/Travail.h"
#include "tools/cldoss/NettoiRun.h"

ResultatNettoyage ThreadNettoi_Run(const EntreeNettoyage& entree, ContexteTravail& ctx) {
  std::atomic<bool> arret{false};
  NettoiOps ops;
  // The run's own flag is read first; ctx.arret() adds the job's stop request, so either one ends
  // the walk.
  ops.arretDemande = [&] { return arret.load(std::memory_order_relaxed) || ctx.arret(); };
  // Only this local flag is set, which is why the user's stop request in ctx is never written.
  ops.demanderArret = [&] { arret = true; };
  if (entree.confirmer)
    ops.confirmer = [&ctx](const QString& chemin) {
      switch (ctx.confirmer(chemin)) {
        case 1: return ReponseSupp::Supprimer;
        // "Arrêter", or no answer (the question released as its window or
        // job went): nothing more is done.
        case 3:
        case ContexteTravail::SansReponse: return ReponseSupp::Arreter;
        default: return ReponseSupp::NePasSupprimer;
      }
    };
  NettoiRun run(NomsAeffacer(entree.txt, entree.drp), std::move(ops));
  run.parcourir(entree.dossier, entree.identite);
  return {run.lignes(), run.laisses()};
}
