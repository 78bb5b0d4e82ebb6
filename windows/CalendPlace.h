#pragma once
// Where the date and time chooser opens: above and to the left of the main
// window's calendar button, kept on the first display and below its top 60
// pixels. Sums are made in full integers: a far-off frame never wraps round.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace CalendPlace {

inline constexpr QSize TailleFenetre(304, 228);

// The place the main window asks for: its left + the button's left - 252,
// its top + the button's top - 232 (the chooser's bottom 4 pixels above the
// button).
QPoint origineDemandee(const QPoint& fenetrePrincipale, const QPoint& bouton);

// The chooser's left and top: the asked place, at least the first display's
// left and 60 below its top, at most its right and bottom less the window's
// size (applied last, so a display smaller than the window gives a place
// left of it). `ecran` is the first display's full geometry.
QPoint placer(const QPoint& demande, const QRect& ecran, const QSize& fenetre = TailleFenetre);

}  // namespace CalendPlace
