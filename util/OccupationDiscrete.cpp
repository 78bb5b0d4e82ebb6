/*
 * Holds the interface busy for one object's lifetime: it saves Occupation's idle flag, sets busy
 * through setLibre without diffuser, and restores the flag once.
 */
#include "util/OccupationDiscrete.h"

#include "util/Occupation.h"

OccupationDiscrete::OccupationDiscrete() : libreAvant_(Occupation::instance().libre()) {
  Occupation::instance().setLibre(false);
}

OccupationDiscrete::~OccupationDiscrete() { rendre(); }

void OccupationDiscrete::rendre() {
  if (rendu_) return;
  rendu_ = true;
  Occupation::instance().setLibre(libreAvant_);
}
