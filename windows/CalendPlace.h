#pragma once
// Where the date and time chooser opens: above and to the left of the main
// window's calendar button, kept on the first display and below its top 60
// pixels. Sums are made in full integers: a far-off frame never wraps round.

#include <QPoint>
#include <QSize>

namespace CalendPlace {

inline constexpr QSize TailleFenetre(304, 228);

// The place the main window asks for: its left + the button's left - 252,
// its top + the button's top - 232 (the chooser's bottom 4 pixels above the
// button).
QPoint origineDemandee(const QPoint& fenetrePrincipale, const QPoint& bouton);

// The chooser's left and top: the asked place, at least 0 and 60, at most the
// first display's size less the window's (applied last, so a display smaller
// than the window gives a negative place).
QPoint placer(const QPoint& demande, const QSize& ecran, const QSize& fenetre = TailleFenetre);

}  // namespace CalendPlace
