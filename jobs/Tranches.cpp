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
  nombreLu_ = false;
  suivant_ = nombre_ = 0;
  armer(Periode);
}

void Tranches::tranche() {
  if (!enCours_) return;
  if (!nombreLu_) {
    nombre_ = travail_->nombreElements();
    nombreLu_ = true;
  }
  const bool arret = arret_ && arret_->load();
  // A dialog is open, or a stop waits to be taken: poll without working.
  if ((arret && periode_ != attente_) || Fncts::DrapDiagBox) {
    armer(attente_);
    return;
  }
  periode_ = Periode;
  if (arret) {
    travail_->arretDemande(suivant_, nombre_);
    suivant_ = nombre_;
  } else {
    QElapsedTimer duree;
    duree.start();
    const qint64 t0 = platform::ticks();
    travail_->debutTranche();
    while (suivant_ < nombre_) {
      travail_->traiterElement(suivant_++);
      if (platform::ticks() > t0 + TicksParTranche) break;
    }
    travail_->finTranche();
    trancheMaxNs_ = std::max(trancheMaxNs_, duree.nsecsElapsed());
  }
  if (suivant_ < nombre_) {
    armer(Periode);
    return;
  }
  enCours_ = false;
  travail_->finTravail();
}
