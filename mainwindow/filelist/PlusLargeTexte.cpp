/*
 * Keeps per-text use counts and measured widths, and finds the widest lazily: removals only flag a
 * rescan that largeur() runs.
 */
#include "mainwindow/filelist/PlusLargeTexte.h"

#include <algorithm>

void PlusLargeTexte::setMesure(Mesure mesure) {
  mesure_ = std::move(mesure);
  // Every distinct text is measured with the new measure, or gets 0 without one.
  for (auto it = textes_.begin(); it != textes_.end(); ++it) it->largeur = mesure_ ? mesure_(it.key()) : 0;
  aRevoir_ = true;
}

void PlusLargeTexte::ajouter(const QString& texte) {
  if (texte.isEmpty()) return;  // nothing to show: no width
  Texte& t = textes_[texte];
  if (t.nombre++ > 0) return;
  t.largeur = mesure_ ? mesure_(texte) : 0;
  // While a rescan is pending, max_ would be rebuilt anyway.
  if (!aRevoir_) max_ = std::max(max_, t.largeur);
}

void PlusLargeTexte::retirer(const QString& texte) {
  if (texte.isEmpty()) return;
  const auto it = textes_.find(texte);
  if (it == textes_.end()) return;
  if (--it->nombre > 0) return;
  // With >=, losing a text as wide as the maximum forces a rescan, since another text may or may
  // not share that width.
  if (it->largeur >= max_) aRevoir_ = true;
  textes_.erase(it);
}

void PlusLargeTexte::vider() {
  textes_.clear();
  max_ = 0;
  aRevoir_ = false;
}

int PlusLargeTexte::largeur() const {
  if (aRevoir_) {
    max_ = 0;
    for (const Texte& t : textes_) max_ = std::max(max_, t.largeur);
    aRevoir_ = false;
  }
  return max_;
}
