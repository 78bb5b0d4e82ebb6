#include "widgets/SessionTravail.h"

#include <QApplication>

SessionTravail::SessionTravail(Occupation::Travail kind) : kind_(kind) {
  Occupation& o = Occupation::instance();
  focusAvant_ = QApplication::focusWidget();
  o.setEnCours(kind_, true);
  o.effacerArret();
  o.setLibre(false);
  o.diffuser();
  if (focusAvant_) focusApres_ = QApplication::focusWidget();
}

SessionTravail::~SessionTravail() { terminer(); }

void SessionTravail::terminer() {
  if (!active_) return;
  active_ = false;
  Occupation& o = Occupation::instance();
  o.setEnCours(kind_, false);
  o.setLibre(true);
  o.effacerArret();
  o.diffuser();
  QWidget* avant = focusAvant_.data();
  QWidget* maintenant = QApplication::focusWidget();
  if (avant && avant->isEnabled() && avant->isVisible() && avant != maintenant && maintenant == focusApres_.data())
    avant->setFocus(Qt::OtherFocusReason);
}
