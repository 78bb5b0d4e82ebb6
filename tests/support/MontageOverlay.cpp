/*
 * Mounts a tmpfs for the layers when built and mounts the overlay only in monter(); each mount is
 * undone when destroyed only if it was made.
 */
#include "tests/support/MontageOverlay.h"

MontageOverlay::MontageOverlay() {
  couches_ = t_.makeDir("couches");
  montage_ = t_.makeDir("mnt");
  couchesMontees_ = ok_ = Montages::tmpfs(couches_);
  // Only the lower layer is made here; overlay() makes haut and travail and accepts bas already
  // present.
  if (ok_) t_.makeDir("couches/bas");
}

MontageOverlay::~MontageOverlay() {
  if (monte_) Montages::demonter(montage_);
  if (couchesMontees_) Montages::demonter(couches_);
}

void MontageOverlay::fichierBas(const QString& rel, const QByteArray& contenu) {
  t_.makeFile("couches/bas/" + rel, contenu);
}

void MontageOverlay::dossierBas(const QString& rel) { t_.makeDir("couches/bas/" + rel); }

bool MontageOverlay::monter() {
  // If the tmpfs was refused, the overlay is not tried.
  monte_ = ok_ && Montages::overlay(couches_, montage_);
  ok_ = monte_;
  return ok_;
}

QString MontageOverlay::fichier(const QString& rel, const QByteArray& contenu) {
  return t_.makeFile("mnt/" + rel, contenu);
}

QString MontageOverlay::dossier(const QString& rel) { return t_.makeDir("mnt/" + rel); }
