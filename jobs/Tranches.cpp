#include "jobs/Tranches.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

#include "platform/TickClock.h"

Tranches::Tranches(TravailEnTranches* travail, int attenteMs, QTimer* minuterie, QObject* parent,
                   const std::atomic<bool>* arret)
    : QObject(parent), travail_(travail), attente_(attenteMs), minuterie_(minuterie ? minuterie : new QTimer(this)),
      arret_(arret) {
  minuterie_->setSingleShot(true);
  minuterie_->setInterval(Periode);
  connect(minuterie_, &QTimer::timeout, this, &Tranches::tranche);
}

void Tranches::armer(int periode) {
  periode_ = periode;
  minuterie_->start(periode);
}

void Tranches::demarrer() {
  enCours_ = true;
  nombreLu_ = arretPris_ = false;
  suivant_ = nombre_ = 0;
  armer(Periode);
}

bool Tranches::rattraper() {
  if (!aVenir_) return false;
  // Asked first: once it says no, the number read after it is the last.
  aVenir_ = travail_->elementsAVenir();
  nombre_ = travail_->nombreElements();
  return suivant_ < nombre_;
}

void Tranches::tranche() {
  if (!enCours_) return;
  if (!nombreLu_) {
    aVenir_ = travail_->elementsAVenir();
    nombre_ = travail_->nombreElements();
    nombreLu_ = true;
  }
  const bool arret = arret_ && arret_->load();
  // A dialog is open, or a stop waits to be taken: poll without working.
  if ((arret && !arretPris_ && periode_ != attente_) || Fncts::DrapDiagBox) {
    armer(attente_);
    return;
  }
  periode_ = Periode;
  if (arret || arretPris_) {
    // Taken once; elements still to come are waited for, not handled.
    if (!arretPris_) travail_->arretDemande(suivant_, nombre_);
    arretPris_ = true;
    suivant_ = nombre_;
    if (aVenir_) aVenir_ = travail_->elementsAVenir();
  } else if (suivant_ < nombre_ || rattraper() || !aVenir_) {
    // A slice for elements to handle, or to close a work whose last element came; none while
    // waiting for more.
    QElapsedTimer duree;
    duree.start();
    const qint64 t0 = platform::ticks();
    travail_->debutTranche();
    while (suivant_ < nombre_ || rattraper()) {
      travail_->traiterElement(suivant_++);
      if (platform::ticks() > t0 + TicksParTranche) break;
    }
    travail_->finTranche();
    trancheMaxNs_ = std::max(trancheMaxNs_, duree.nsecsElapsed());
  }
  if (suivant_ < nombre_ || aVenir_) {
    armer(Periode);
    return;
  }
  enCours_ = false;
  travail_->finTravail();
}
