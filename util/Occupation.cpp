/*
 * Keeps the program's busy state. The idle flag and the stop request live in the globals
 * Fncts::DrapMenu and Fncts::ArretUrg, which these methods read and write. genres_ holds one entry
 * per job kind, indexed by Travail: Liste is 0, Element is 1, and each tool window's kind is added
 * at its first travailOutil call.
 */
#include "util/Occupation.h"

#include "platform/TemoinTest.h"
#include "util/FnctsFlags.h"

Occupation& Occupation::instance() {
  static Occupation o;
  return o;
}

bool Occupation::libre() const { return Fncts::DrapMenu; }

void Occupation::setLibre(bool libre) { Fncts::DrapMenu = libre; }

Occupation::Travail Occupation::enregistrerOutil() {
  genres_.push_back(Genre{.fenetre = true});
  // A kind's index is its position in genres_, and no kind is ever removed, not even by
  // reinitialiser.
  return Travail(int(genres_.size()) - 1);
}

void Occupation::setEnCours(Travail t, bool enCours) {
  bool& e = genres_.at(size_t(t.indice_)).enCours;
  // The test witness hears "travail" only on a change from not running to running, not on a
  // repeated start.
  if (enCours && !e) platform::TemoinTest::dire("travail");
  e = enCours;
}

bool Occupation::enCours(Travail t) const { return genres_.at(size_t(t.indice_)).enCours; }

bool Occupation::autreTravail(Travail sauf) const {
  for (size_t i = 0; i < genres_.size(); ++i)
    if (int(i) != sauf.indice_ && compte(genres_[i])) return true;
  return false;
}

bool Occupation::unTravail() const {
  for (const Genre& g : genres_)
    if (compte(g)) return true;
  return false;
}

void Occupation::setSessionSansGenre(bool debut) {
  if (debut) ++sessionsSansGenre_;
  else if (sessionsSansGenre_ > 0) --sessionsSansGenre_;
}

bool Occupation::demanderArret() {
  // While a stop is pending, a second request returns false, so the caller's sound plays once per
  // stop.
  if ((!unTravail() && !sessionSansGenre()) || Fncts::ArretUrg.load()) return false;
  Fncts::ArretUrg = true;
  return true;
}

void Occupation::arreterTravail() { Fncts::ArretUrg = true; }

bool Occupation::arretDemande() const { return Fncts::ArretUrg.load(); }

const std::atomic<bool>* Occupation::arret() const { return &Fncts::ArretUrg; }

void Occupation::effacerArret() { Fncts::ArretUrg = false; }

void Occupation::setFenetreOuverte(Travail t, bool ouverte) {
  Genre& g = genres_.at(size_t(t.indice_));
  if (g.ouverte == ouverte) return;
  g.ouverte = ouverte;
  // The signal fires only on a real change.
  emit fenetreOuverteChangee(t, ouverte);
}

bool Occupation::fenetreOuverte(Travail t) const {
  const Genre& g = genres_.at(size_t(t.indice_));
  return g.fenetre && g.ouverte;
}

void Occupation::diffuser() {
  const bool l = libre();
  // etatApplique comes first so every window has set its controls before the menu follows.
  emit etatApplique(l);
  emit etatChange(l);
}

void Occupation::reinitialiser() {
  for (Genre& g : genres_) g.enCours = g.ouverte = false;
  sessionsSansGenre_ = 0;
}
