#include "widgets/DelegueFondRangee.h"

#include <QPalette>

QColor DelegueFondRangee::fond(int rangee, bool sombre) {
  if (sombre) return rangee % 2 == 0 ? QColor(41, 38, 38) : QColor(33, 30, 30);
  if (rangee % 2 == 0) return QColor(243, 246, 250);
  return {};
}

bool DelegueFondRangee::sombre(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

void DelegueFondRangee::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QColor c = fond(index.row(), sombre(option->palette));
  if (c.isValid()) option->backgroundBrush = c;
}
