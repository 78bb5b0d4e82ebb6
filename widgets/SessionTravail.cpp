/*
 * Makes the Occupation singleton busy on construction and idle on terminer(), broadcasting each
 * change between GardeFocus calls so that the focus the disabling moved can be returned. active_
 * lets the end run once, and a move hands that end to the new object.
 */
#include "widgets/SessionTravail.h"

#include <utility>

SessionTravail::SessionTravail(std::optional<Occupation::Travail> kind) : kind_(kind) {
  Occupation& o = Occupation::instance();
  focus_.avantOccupation();
  if (kind_) o.setEnCours(*kind_, true);
  else o.setSessionSansGenre(true);
  o.effacerArret();
  o.setLibre(false);
  o.diffuser();
  focus_.apresOccupation();
}

// A taken-over session changes nothing now; at its end it only frees the interface, leaving the
// kindless flag alone.
SessionTravail::SessionTravail(Reprise) : repris_(true) {}

// The source becomes inactive, so its destructor ends nothing.
SessionTravail::SessionTravail(SessionTravail&& autre) noexcept
    : kind_(autre.kind_),
      repris_(autre.repris_),
      active_(std::exchange(autre.active_, false)),
      focus_(std::move(autre.focus_)) {}

SessionTravail::~SessionTravail() { terminer(); }

SessionTravail SessionTravail::reprise() { return SessionTravail(Reprise{}); }

void SessionTravail::appliquer() {
  if (!active_) return;
  focus_.avantOccupation();
  Occupation::instance().diffuser();
  focus_.apresOccupation();
}

void SessionTravail::terminer() {
  if (!active_) return;
  active_ = false;
  Occupation& o = Occupation::instance();
  if (kind_) o.setEnCours(*kind_, false);
  else if (!repris_) o.setSessionSansGenre(false);
  o.setLibre(true);
  o.effacerArret();
  o.diffuser();
  focus_.rendre();
}
