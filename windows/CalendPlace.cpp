/*
 * Computes where the chooser opens from the main window's and the button's positions, then keeps
 * it on the display.
 */
#include "windows/CalendPlace.h"

#include "util/WindowFrame.h"

namespace CalendPlace {

QPoint origineDemandee(const QPoint& fenetrePrincipale, const QPoint& bouton) {
  return {fenetrePrincipale.x() + bouton.x() - 252, fenetrePrincipale.y() + bouton.y() - 232};
}

QPoint placer(const QPoint& demande, const QRect& ecran, const QSize& fenetre) {
  return CadreFenetre::ramener(demande, fenetre, ecran, 60);
}

}  // namespace CalendPlace
