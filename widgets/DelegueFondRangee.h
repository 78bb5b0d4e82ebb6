#pragma once
// The rows' background shading shared by the program's lists (the main list
// and the cleaner's name list): in a dark palette, even rows RGB 41, 38, 38
// and odd rows 33, 30, 30; in a light one, even rows 243, 246, 250 and odd
// rows left as they are. Rows count from 0. As a delegate it shades the
// cells of a view whose model gives no background of its own.

#include <QColor>
#include <QStyledItemDelegate>

class QPalette;

class DelegueFondRangee : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The background of row `rangee` (an invalid colour: left as it is).
  static QColor fond(int rangee, bool sombre);
  // A dark palette: its window colour is dark.
  static bool sombre(const QPalette& palette);

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
