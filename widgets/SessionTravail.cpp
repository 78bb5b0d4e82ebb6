#include "widgets/SessionTravail.h"

SessionTravail::SessionTravail(Occupation::Travail kind) : kind_(kind) {
  Occupation& o = Occupation::instance();
  focus_.avantOccupation();
  o.setEnCours(kind_, true);
  o.effacerArret();
  o.setLibre(false);
  o.diffuser();
  focus_.apresOccupation();
}

SessionTravail::~SessionTravail() { terminer(); }

void SessionTravail::terminer() {
  if (!active_) return;
  active_ = false;
  Occupation& o = Occupation::instance();
  o.setEnCours(kind_, false);
  o.setLibre(true);
  o.effacerArret();
  o.diffuser();
  focus_.rendre();
}
