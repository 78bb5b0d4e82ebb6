#pragma once
// Long element operations (copy, delete, checksums, the hidden flag of many
// rows, the checksum-file rewrite) run on a worker job while the interface is
// busy (Occupation: Element). Escape or "Arrêter" sets the user's stop
// request, which the platform routines read between files and between
// chunks. Dialogs stay on the interface thread: a job's result comes back
// there, in `fin`.
//
//   TravailElement::occuper();
//   TravailElement::lancer<bool>([=](ContexteTravail&) {
//                                  return platform::deleteTree(platform::PlacedItem(a, place), nullptr,
//                                                              TravailElement::arret()); },
//                                [=](bool ok) { TravailElement::liberer(); ... });

#include <QObject>
#include <atomic>
#include <functional>
#include <utility>

#include "jobs/Travail.h"

namespace TravailElement {

// The interface goes busy for an element operation: a stale stop request
// cleared, the idle flag off, the Element job registered, the busy indicator
// shown, every window told.
void occuper();
// Back to idle, the stop request cleared.
void liberer();
bool occupe();

// The stop token the platform routines read: the user's (Occupation::arret()).
const std::atomic<bool>* arret();

// The main window's busy indicator (set when the commands are registered).
void setIndicateur(std::function<void(bool)> indicateur);

// Owner of the running jobs: lives as long as the application.
QObject* proprietaire();

// Runs `travail` on a worker job; `fin` receives its result on the calling
// (interface) thread.
template <class R>
void lancer(std::function<R(ContexteTravail&)> travail, std::function<void(R)> fin) {
  auto* job = new Travail<int, R>([t = std::move(travail)](const int&, ContexteTravail& ctx) { return t(ctx); },
                                  proprietaire(), arret());
  QObject::connect(job, &TravailBase::termine, job, [job, f = std::move(fin)] {
    R resultat = job->prendreResultat();
    job->deleteLater();
    f(std::move(resultat));
  });
  job->lancer(0);
}

}  // namespace TravailElement
