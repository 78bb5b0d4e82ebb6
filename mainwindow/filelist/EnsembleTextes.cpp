#include "mainwindow/filelist/EnsembleTextes.h"

#include <QHash>
#include <bit>

namespace {
// A 32-bit hash mixed from all 64 bits of Qt's: the low bits of qHash alone
// repeat too often on paths that differ only in a few characters.
size_t hacher(const QString& t) {
  return size_t((quint64(qHash(t, QHashSeed::globalSeed())) * 0x9E3779B97F4A7C15ULL) >> 32);
}
}  // namespace

size_t EnsembleTextes::chercher(const QString& t, size_t hash, bool* trouve) const {
  const quint64 bas = quint32(hash);
  for (size_t i = hash & masque();; i = (i + 1) & masque()) {
    const quint64 e = cases_[i];
    if (e == Libre) {
      *trouve = false;
      return i;
    }
    if ((e >> 32) == bas && textes_[placeDe(e)] == t) {
      *trouve = true;
      return i;
    }
  }
}

size_t EnsembleTextes::caseDePlace(size_t place) const {
  for (size_t i = hacher(textes_[place]) & masque();; i = (i + 1) & masque())
    if (cases_[i] != Libre && placeDe(cases_[i]) == place) return i;
}

bool EnsembleTextes::contient(const QString& t) const {
  if (textes_.empty()) return false;
  bool trouve;
  chercher(t, hacher(t), &trouve);
  return trouve;
}

quint32 EnsembleTextes::numero(const QString& t) const {
  if (textes_.empty()) return 0;
  bool trouve;
  const size_t i = chercher(t, hacher(t), &trouve);
  return trouve ? numeros_[placeDe(cases_[i])] : 0;
}

bool EnsembleTextes::inserer(const QString& t, quint32 numero) {
  if ((textes_.size() + 1) * 4 > cases_.size() * 3) agrandir(std::max<size_t>(16, cases_.size() * 2));
  const size_t hash = hacher(t);
  bool trouve;
  const size_t i = chercher(t, hash, &trouve);
  if (trouve) return false;
  cases_[i] = emplacement(hash, textes_.size());
  textes_.push_back(t);
  numeros_.push_back(numero);
  return true;
}

void EnsembleTextes::placer(const QString& t, quint32 numero) {
  if (inserer(t, numero)) return;
  bool trouve;
  numeros_[placeDe(cases_[chercher(t, hacher(t), &trouve)])] = numero;
}

bool EnsembleTextes::retirer(const QString& t) {
  if (textes_.empty()) return false;
  bool trouve;
  const size_t i = chercher(t, hacher(t), &trouve);
  if (!trouve) return false;
  const size_t place = placeDe(cases_[i]);
  effacerCase(i);
  // The last text takes the freed place, so the texts stay dense.
  const size_t derniere = textes_.size() - 1;
  if (place != derniere) {
    const size_t j = caseDePlace(derniere);
    cases_[j] = (cases_[j] & ~quint64(0xffffffffu)) | quint64(place + 1);
    textes_[place] = std::move(textes_[derniere]);
    numeros_[place] = numeros_[derniere];
  }
  textes_.pop_back();
  numeros_.pop_back();
  return true;
}

// Frees slot i and shifts back the slots of the same run that belong before it,
// so that lookups never need markers for removed texts.
void EnsembleTextes::effacerCase(size_t i) {
  for (size_t j = (i + 1) & masque();; j = (j + 1) & masque()) {
    const quint64 e = cases_[j];
    if (e == Libre) break;
    const size_t origine = origineDe(e);
    // Slot j may move to i when its home is not in the cyclic range (i, j].
    const bool resteApres = i <= j ? (i < origine && origine <= j) : (i < origine || origine <= j);
    if (resteApres) continue;
    cases_[i] = e;
    i = j;
  }
  cases_[i] = Libre;
}

void EnsembleTextes::vider() {
  std::vector<quint64>().swap(cases_);
  std::vector<QString>().swap(textes_);
  std::vector<quint32>().swap(numeros_);
}

void EnsembleTextes::reserver(size_t n) {
  textes_.reserve(n);
  numeros_.reserve(n);
  const size_t voulu = std::bit_ceil(std::max<size_t>(16, n + n / 3 + 1));
  if (voulu > cases_.size()) agrandir(voulu);
}

void EnsembleTextes::agrandir(size_t capacite) {
  std::vector<quint64> anciennes(capacite, Libre);
  anciennes.swap(cases_);
  for (const quint64 e : anciennes) {
    if (e == Libre) continue;
    size_t i = origineDe(e);
    while (cases_[i] != Libre) i = (i + 1) & masque();
    cases_[i] = e;
  }
}
