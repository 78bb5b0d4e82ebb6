#pragma once
// The date chooser's weekend red, made from the palette: pure red is hard to
// read on a dark window (3.07:1) and on a light grey one (3.5:1), so the red
// nearest to it that reads at 4.5:1 (WCAG) against the backgrounds it is
// drawn on is used instead. Pure computation.

#include <QColor>
#include <QList>

namespace CalendCouleurs {

inline constexpr double ContrasteLisible = 4.5;

// The WCAG contrast ratio of two colours (1 to 21); alpha is ignored.
double contraste(const QColor& a, const QColor& b);

// The red nearest to pure red, darkened (toward black) or lightened (toward
// white), whose contrast with each of `fonds` is at least ContrasteLisible;
// where no red reaches it against them all, the one whose lowest contrast is
// the highest. Pure red itself when it reads already.
QColor rougeFinDeSemaine(const QList<QColor>& fonds);

}  // namespace CalendCouleurs
