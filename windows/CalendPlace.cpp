#include "windows/CalendPlace.h"

#include <algorithm>

namespace CalendPlace {

QPoint origineDemandee(const QPoint& fenetrePrincipale, const QPoint& bouton) {
  return {fenetrePrincipale.x() + bouton.x() - 252, fenetrePrincipale.y() + bouton.y() - 232};
}

QPoint placer(const QPoint& demande, const QSize& ecran, const QSize& fenetre) {
  const int gauche = std::min(std::max(0, demande.x()), ecran.width() - fenetre.width());
  const int haut = std::min(std::max(60, demande.y()), ecran.height() - fenetre.height());
  return {gauche, haut};
}

}  // namespace CalendPlace
