/*
 * Checks stored window frames against a screen and pulls a requested place inside it. The
 * arithmetic is done in 64 bits, so no edge sum can overflow an int.
 */
#include "util/WindowFrame.h"

#include <algorithm>

namespace CadreFenetre {

bool valide(qint64 gauche, qint64 haut, qint64 largeur, qint64 hauteur, const QSize& minimum, const QRect& ecran) {
  const qint64 ex = ecran.x(), ey = ecran.y();
  // For example, with a screen at 0, 0 of 1280 × 800, the frame 20, 60, 860, 640 fits: 20 ≥ 0, 60
  // ≥ 20, 880 ≤ 1280 and 700 ≤ 800.
  return gauche >= ex && haut >= ey + HautMin && largeur >= minimum.width() && hauteur >= minimum.height() &&
         gauche + largeur <= ex + ecran.width() && haut + hauteur <= ey + ecran.height();
}

Cadre verifier(const Cadre& stocke, const QSize& minimum, const QRect& ecran, const Cadre& repli) {
  return valide(stocke[0], stocke[1], stocke[2], stocke[3], minimum, ecran) ? stocke : repli;
}

QPoint ramener(const QPoint& voulu, const QSize& fenetre, const QRect& ecran, int hautMin) {
  // The max is taken before the min, so for a window wider than the screen the right-edge limit
  // wins and x ends left of the screen.
  const qint64 x = std::min<qint64>(std::max<qint64>(ecran.x(), voulu.x()),
                                    qint64(ecran.x()) + ecran.width() - fenetre.width());
  const qint64 y = std::min<qint64>(std::max<qint64>(qint64(ecran.y()) + hautMin, voulu.y()),
                                    qint64(ecran.y()) + ecran.height() - fenetre.height());
  // The result is brought back into int range before building the QPoint.
  return QPoint(int(std::clamp<qint64>(x, INT_MIN, INT_MAX)), int(std::clamp<qint64>(y, INT_MIN, INT_MAX)));
}

}  // namespace CadreFenetre
