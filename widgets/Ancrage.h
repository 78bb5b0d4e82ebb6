#pragma once
// Anchoring of a control to the sides of its container: a locked side keeps its
// design distance to the same side of the container; locked on both opposite
// sides, the control stretches. Pure computation, no widgets.

#include <QRect>
#include <QSize>
#include <Qt>

namespace Ancrage {

// The control's frame once its container has gone from `parentDesign` to `parentNow`.
QRect cadre(const QRect& design, const QSize& parentDesign, const QSize& parentNow, Qt::Edges locks);

// A design frame grown by `kx` across and `ky` down: each edge is scaled and
// rounded, so frames that meet in the design still meet.
QRect echelle(const QRect& design, double kx, double ky);
QSize echelle(const QSize& design, double kx, double ky);
// The same for a frame inside a container whose design frame starts at
// `origine`: grown in the window's coordinates, so a control in a box meets
// a control outside it as in the design.
QRect echelleDans(const QRect& design, const QPoint& origine, double kx, double ky);
// The design frame a grown frame comes from (the nearest, for moves made by code).
QRect echelleInverse(const QRect& cadre, double kx, double ky);

}  // namespace Ancrage
