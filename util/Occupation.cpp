#include "util/Occupation.h"

#include "util/FnctsFlags.h"

namespace {
bool aFenetre(Occupation::Travail t) {
  return t == Occupation::Travail::Nettoyage || t == Occupation::Travail::Alias ||
         t == Occupation::Travail::Permissions;
}
}  // namespace

Occupation& Occupation::instance() {
  static Occupation o;
  return o;
}

bool Occupation::libre() const { return Fncts::DrapMenu; }

void Occupation::setLibre(bool libre) { Fncts::DrapMenu = libre; }

void Occupation::setEnCours(Travail t, bool enCours) { enCours_[size_t(indice(t))] = enCours; }

bool Occupation::enCours(Travail t) const { return enCours_[size_t(indice(t))]; }

bool Occupation::compte(Travail t) const { return enCours(t) && (!aFenetre(t) || fenetreOuverte(t)); }

bool Occupation::autreTravail(Travail sauf) const {
  for (int i = 0; i < NombreTravaux; ++i)
    if (i != indice(sauf) && compte(Travail(i))) return true;
  return false;
}

bool Occupation::unTravail() const {
  for (int i = 0; i < NombreTravaux; ++i)
    if (compte(Travail(i))) return true;
  return false;
}

bool Occupation::demanderArret() {
  if (!unTravail() || Fncts::ArretUrg.load()) return false;
  Fncts::ArretUrg = true;
  return true;
}

void Occupation::arreterTravail() { Fncts::ArretUrg = true; }

bool Occupation::arretDemande() const { return Fncts::ArretUrg.load(); }

const std::atomic<bool>* Occupation::arret() const { return &Fncts::ArretUrg; }

void Occupation::effacerArret() { Fncts::ArretUrg = false; }

void Occupation::setFenetreOuverte(Travail t, bool ouverte) {
  if (ouverte_[size_t(indice(t))] == ouverte) return;
  ouverte_[size_t(indice(t))] = ouverte;
  emit fenetreOuverteChangee(t, ouverte);
}

bool Occupation::fenetreOuverte(Travail t) const { return aFenetre(t) && ouverte_[size_t(indice(t))]; }

void Occupation::diffuser() {
  const bool l = libre();
  emit etatApplique(l);
  emit etatChange(l);
}

void Occupation::reinitialiser() {
  enCours_.fill(false);
  ouverte_.fill(false);
}
