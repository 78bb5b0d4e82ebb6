/*
 * In the dark appearance rows alternate between two greys; in the light one even rows are tinted
 * and odd rows get an invalid colour, left to the style.
 */
#include "widgets/FondRangees.h"

#include <QPalette>

namespace FondRangees {

QColor couleur(int rangee, bool sombre) {
  if (sombre) return rangee % 2 == 0 ? QColor(0x29, 0x26, 0x26) : QColor(0x21, 0x1E, 0x1E);
  if (rangee % 2 == 0) return QColor(0xF3, 0xF6, 0xFA);
  return {};
}

// Dark when the window colour's lightness is below 128, half of Qt's 0 to 255 range.
bool sombre(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

}  // namespace FondRangees
