/*
 * Keeps one radio button per item in an exclusive QButtonGroup whose ids are the item indexes.
 * index_ mirrors the checked id, and SelectionChanged comes from the group's toggle signal, so
 * clicks and setSelectedIndex report alike. setItems rebuilds the buttons only when the count
 * changes, and relayout places them at fixed steps scaled by echelle_.
 */
#include "widgets/GroupeRadio.h"

#include <QButtonGroup>
#include <QRegularExpression>

GroupeRadio::GroupeRadio(QWidget* parent) : QWidget(parent), groupe_(new QButtonGroup(this)) {
  groupe_->setExclusive(true);
  connect(groupe_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    // idToggled fires for the button unchecked and for the one checked; only a check of a new id
    // counts, so each change is reported once.
    if (on && id != index_) {
      index_ = id;
      emit SelectionChanged(id);
    }
  });
}

void GroupeRadio::setItems(const QString& itemsText) {
  setItems(itemsText.split(QRegularExpression("\r\n|\n|\r")));
}

void GroupeRadio::setItems(const QStringList& items) {
  // Same count: only the captions change, the selection stays untouched.
  if (items.size() == boutons_.size()) {
    for (int i = 0; i < items.size(); ++i) boutons_[i]->setText(items[i]);
    return;
  }
  // Taken before the rebuild resets index_ to -1, so checking it again afterwards emits
  // SelectionChanged through idToggled.
  const int keep = index_;
  for (QRadioButton* b : std::as_const(boutons_)) {
    groupe_->removeButton(b);
    delete b;
  }
  boutons_.clear();
  index_ = -1;
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    b->setObjectName(objectName() + "_" + QString::number(i));
    groupe_->addButton(b, i);
    boutons_.append(b);
    b->show();
  }
  relayout();
  if (keep >= 0 && keep < boutons_.size()) setSelectedIndex(keep);
}

QStringList GroupeRadio::items() const {
  QStringList out;
  for (QRadioButton* b : boutons_) out << b->text();
  return out;
}

void GroupeRadio::setSelectedIndex(int index) {
  if (index < 0 || index >= boutons_.size()) {
    if (index_ < 0) return;
    // An exclusive group keeps its checked button checked, so exclusivity is lifted just long
    // enough to clear it.
    groupe_->setExclusive(false);
    boutons_[index_]->setChecked(false);
    groupe_->setExclusive(true);
    index_ = -1;
    emit SelectionChanged(-1);
    return;
  }
  boutons_[index]->setChecked(true);
}

void GroupeRadio::setEchelle(double ky) {
  echelle_ = ky;
  relayout();
}

void GroupeRadio::relayout() {
  // Items are 22 points apart, as the form draws them (grown with the form).
  for (int i = 0; i < boutons_.size(); ++i) {
    // With echelle_ 1.5, item 2 starts at round(44 × 1.5) = 66 and ends at round(64 × 1.5) = 96,
    // so it is 30 pixels high.
    const int haut = qRound(i * PasItems * echelle_);
    boutons_[i]->setGeometry(0, haut, width(), qRound((i * PasItems + HauteurItem) * echelle_) - haut);
  }
}

void GroupeRadio::resizeEvent(QResizeEvent*) { relayout(); }
