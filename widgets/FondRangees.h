#pragma once
// The row shading of the program's lists (the main list, the extension table):
// in the light appearance every other row is tinted, in the dark one every row
// gets one of two dark greys.

#include <QColor>

class QPalette;

namespace FondRangees {

// The fill of display row `rangee`, or an invalid colour when the row is left
// to the style.
QColor couleur(int rangee, bool sombre);

// The dark appearance: the palette's window colour is dark.
bool sombre(const QPalette& palette);

}  // namespace FondRangees
