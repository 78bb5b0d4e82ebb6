/*
 * Pure rectangle arithmetic for anchoring and for scaling design frames. cadre moves or stretches
 * a frame by the change in its container's size, and the echelle functions scale edges, not sizes.
 */
#include "widgets/Ancrage.h"

namespace Ancrage {

QRect cadre(const QRect& design, const QSize& parentDesign, const QSize& parentNow, Qt::Edges locks) {
  const int dw = parentNow.width() - parentDesign.width();
  const int dh = parentNow.height() - parentDesign.height();
  int x = design.x(), y = design.y(), w = design.width(), h = design.height();
  const bool l = locks & Qt::LeftEdge, r = locks & Qt::RightEdge;
  const bool t = locks & Qt::TopEdge, b = locks & Qt::BottomEdge;
  // With both sides locked, the width takes the container's growth. With only the right side
  // locked, the frame moves by it. With only the left side locked or neither, x and width stay.
  // For example, a container going from 400 to 500 wide with a right lock gives x + 100.
  if (l && r) w += dw;
  else if (r) x += dw;
  if (t && b) h += dh;
  else if (b) y += dh;
  // A container shrunk below its design size can make w or h negative, and these are held at 0.
  return QRect(x, y, qMax(0, w), qMax(0, h));
}

QRect echelle(const QRect& design, double kx, double ky) {
  const int g = qRound(design.left() * kx), h = qRound(design.top() * ky);
  // Both edges are scaled and then subtracted. For example, left 10, width 15 and k 1.5 give 15
  // and 38, so width 23. A neighbour starting at 25 also starts at 38.
  const int d = qRound((design.left() + design.width()) * kx), b = qRound((design.top() + design.height()) * ky);
  return QRect(g, h, d - g, b - h);
}

QSize echelle(const QSize& design, double kx, double ky) {
  return QSize(qRound(design.width() * kx), qRound(design.height() * ky));
}

QRect echelleDans(const QRect& design, const QPoint& origine, double kx, double ky) {
  const QPoint o(qRound(origine.x() * kx), qRound(origine.y() * ky));
  // The frame is scaled in the outer coordinates and then shifted back by the scaled origin. Edges
  // therefore round the same way as those of controls outside the container.
  return echelle(design.translated(origine), kx, ky).translated(-o);
}

QRect echelleInverse(const QRect& cadre, double kx, double ky) {
  const int g = qRound(cadre.left() / kx), h = qRound(cadre.top() / ky);
  const int d = qRound((cadre.left() + cadre.width()) / kx), b = qRound((cadre.top() + cadre.height()) / ky);
  return QRect(g, h, d - g, b - h);
}

}  // namespace Ancrage
