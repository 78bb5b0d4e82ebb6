#pragma once
// A delegate that shades the rows of a view whose model gives no background of
// its own, as the main list shades its rows (FondRangees).

#include <QStyledItemDelegate>

class DelegueFondRangee : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
