/*
 * Computes the appearance window's corner and whether to move it or refresh the remembered offset.
 * Unfollowed, it docks beside the main window or keeps its own corner; followed, it reapplies the
 * remembered offset, adding the main window's size change on each side where the window stands
 * past the remembered middle. Any clamp onto the display then forces both move and memory.
 */
#include "tools/RePosCalc.h"

#include <algorithm>
#include <limits>

namespace RePosCalc {

namespace {
// Keeps the low 16 bits, wrapping: 40000 becomes -25536.
qint16 cut16(qint64 v) { return static_cast<qint16>(static_cast<quint16>(v & 0xFFFF)); }
}  // namespace

QPoint origineBornee(qint64 gauche, qint64 haut) {
  constexpr qint64 bas = std::numeric_limits<qint16>::min(), haute = std::numeric_limits<qint16>::max();
  return QPoint(int(std::clamp(gauche, bas, haute)), int(std::clamp(haut, bas, haute)));
}

Resultat placer(bool suivre, bool ancrer, const QRect& m, const QRect& f, const QSize& ecran, Memoire& mem) {
  Resultat r;
  qint16 x = 0, y = 0;
  bool memoriser = false, deplacer = false;
  if (!suivre) {
    memoriser = true;
    if (ancrer) {
      // Docked 10 px right of the main window, bottom 48 px above its bottom: top 100, height 600,
      // window height 200 gives y 452.
      x = cut16(qint64(m.left()) + m.width() + 10);
      y = cut16(qint64(m.top()) + m.height() - (qint64(f.height()) + 48));
      deplacer = true;
    } else {
      x = cut16(f.left());
      y = cut16(f.top());
    }
  } else {
    deplacer = true;
    x = cut16(qint64(m.left()) + mem.DecalageL);
    y = cut16(qint64(m.top()) + mem.DecalageT);
    // The side is read from where the window stands now against the middle
    // of the main window as remembered (strict, with a real half).
    if (double(f.left()) > double(m.left()) + double(mem.MemWMw) / 2.0)
      x = cut16(qint64(x) + m.width() - mem.MemWMw);
    if (double(f.top()) > double(m.top()) + double(mem.MemWMh) / 2.0)
      y = cut16(qint64(y) + m.height() - mem.MemWMh);
  }
  if (x < 0) {
    x = 0;
    memoriser = deplacer = true;
  } else if (qint64(ecran.width()) < qint64(x) + f.width()) {
    x = cut16(qint64(ecran.width()) - f.width());
    memoriser = deplacer = true;
  }
  // A top under 20 goes to 60, not to 20.
  if (y < 20) {
    y = 60;
    memoriser = deplacer = true;
  } else if (qint64(ecran.height()) < qint64(y) + f.height()) {
    y = cut16(qint64(ecran.height()) - f.height());
    memoriser = deplacer = true;
  }
  if (memoriser) {
    mem.DecalageL = cut16(qint64(x) - m.left());
    mem.DecalageT = cut16(qint64(y) - m.top());
    mem.MemWMw = cut16(m.width());
    mem.MemWMh = cut16(m.height());
  }
  r.x = x;
  r.y = y;
  r.deplacer = deplacer;
  r.memoriser = memoriser;
  return r;
}

}  // namespace RePosCalc
