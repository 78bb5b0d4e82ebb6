#include "windows/CalendCouleurs.h"

#include <algorithm>
#include <cmath>

namespace CalendCouleurs {

namespace {

double luminance(const QColor& c) {
  const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

double pireContraste(const QColor& c, const QList<QColor>& fonds) {
  double pire = 21.0;
  for (const QColor& f : fonds) pire = std::min(pire, contraste(c, f));
  return pire;
}

}  // namespace

double contraste(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor rougeFinDeSemaine(const QList<QColor>& fonds) {
  // Step k away from pure red: darker is (255-k, 0, 0), lighter (255, k, k).
  // The first step where one of them reads is the nearest red that does.
  QColor meilleur(255, 0, 0);
  double meilleurContraste = pireContraste(meilleur, fonds);
  for (int k = 0; k <= 255; ++k) {
    for (const QColor& c : {QColor(255 - k, 0, 0), QColor(255, k, k)}) {
      const double v = pireContraste(c, fonds);
      if (v > meilleurContraste) {
        meilleur = c;
        meilleurContraste = v;
      }
    }
    if (meilleurContraste >= ContrasteLisible) break;
  }
  return meilleur;
}

}  // namespace CalendCouleurs
