/*
 * Gives each item the background FondRangees picks for its row, depending on whether the palette
 * is dark.
 */
#include "widgets/DelegueFondRangee.h"

#include "widgets/FondRangees.h"

void DelegueFondRangee::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QColor c = FondRangees::couleur(index.row(), FondRangees::sombre(option->palette));
  // An invalid colour keeps the background already set.
  if (c.isValid()) option->backgroundBrush = c;
}
