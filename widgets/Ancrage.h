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

}  // namespace Ancrage
