/*
 * Records the focus before and after a busy broadcast, and rendre() restores the first only while
 * the focus still sits where the disabling put it.
 */
#include "widgets/GardeFocus.h"

#include <QApplication>

void GardeFocus::avantOccupation() {
  QWidget* focus = QApplication::focusWidget();
  // Only the first call records, so a later broadcast in the same spell keeps the focus from
  // before the first.
  if (focus && !avant_) avant_ = focus;
}

void GardeFocus::apresOccupation() {
  if (avant_) apres_ = QApplication::focusWidget();
}

void GardeFocus::rendre() {
  QWidget* avant = avant_.data();
  QWidget* maintenant = QApplication::focusWidget();
  // Any other focus means the user moved it meanwhile; a disabled or hidden widget can't take it
  // back.
  if (avant && avant->isEnabled() && avant->isVisible() && avant != maintenant && maintenant == apres_.data())
    avant->setFocus(Qt::OtherFocusReason);
  avant_ = nullptr;
  apres_ = nullptr;
}
