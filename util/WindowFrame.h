#pragma once
// Stored window frames (left, top, width, height, as the preferences keep
// them) checked against the first screen before a window is placed there.
// Sums are made in 64 bits, so no stored value can wrap a test into passing.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace CadreFenetre {

using Cadre = std::array<qint16, 4>;  // left, top, width, height; as stored

inline constexpr int HautMin = 20;  // pixels of the screen's top that no frame may start in

// A frame fits when it starts at least at the screen's left and HautMin below
// its top, is at least `minimum` in each direction, and ends inside the screen
// (an edge exactly on the screen's edge fits). `ecran` is the first screen's
// full geometry.
bool valide(qint64 gauche, qint64 haut, qint64 largeur, qint64 hauteur, const QSize& minimum, const QRect& ecran);

// The stored frame when it fits, else `repli` (which is not tested). The
// windows' fallbacks: the main window 20, 60, 860, 640; the extension table
// 500, 60, 280, 500; the cleaner 20, 60 and its minimum size; the alias
// keeper and the permissions window 20, 60 with the stored width and height.
Cadre verifier(const Cadre& stocke, const QSize& minimum, const QRect& ecran, const Cadre& repli);

// The place of a window of size `fenetre` asked at `voulu`, pulled inside the
// screen: left at least the screen's left, top at least `hautMin` below its
// top, then right and bottom edges moved back inside (so a screen smaller
// than the window gives a place above or left of it). The date chooser's rule.
QPoint ramener(const QPoint& voulu, const QSize& fenetre, const QRect& ecran, int hautMin);

}  // namespace CadreFenetre
