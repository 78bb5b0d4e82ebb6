#include "widgets/Ancrage.h"

namespace Ancrage {

QRect cadre(const QRect& design, const QSize& parentDesign, const QSize& parentNow, Qt::Edges locks) {
  const int dw = parentNow.width() - parentDesign.width();
  const int dh = parentNow.height() - parentDesign.height();
  int x = design.x(), y = design.y(), w = design.width(), h = design.height();
  const bool l = locks & Qt::LeftEdge, r = locks & Qt::RightEdge;
  const bool t = locks & Qt::TopEdge, b = locks & Qt::BottomEdge;
  if (l && r) w += dw;
  else if (r) x += dw;
  if (t && b) h += dh;
  else if (b) y += dh;
  return QRect(x, y, qMax(0, w), qMax(0, h));
}

}  // namespace Ancrage
