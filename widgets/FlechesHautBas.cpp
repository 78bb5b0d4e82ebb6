/*
 * Builds the two arrow buttons as children and forwards their clicks as UpPressed and DownPressed;
 * every resize splits the widget's height between them, up on top.
 */
#include "widgets/FlechesHautBas.h"

#include <QToolButton>

FlechesHautBas::FlechesHautBas(QWidget* parent)
    : QWidget(parent), haut_(new QToolButton(this)), bas_(new QToolButton(this)) {
  setFocusPolicy(Qt::NoFocus);
  for (QToolButton* b : {haut_, bas_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    // Without auto-repeat, one click gives one signal, however long the button is held.
    b->setAutoRepeat(false);
  }
  haut_->setObjectName("Haut");
  bas_->setObjectName("Bas");
  haut_->setArrowType(Qt::UpArrow);
  bas_->setArrowType(Qt::DownArrow);
  connect(haut_, &QToolButton::clicked, this, &FlechesHautBas::UpPressed);
  connect(bas_, &QToolButton::clicked, this, &FlechesHautBas::DownPressed);
}

void FlechesHautBas::resizeEvent(QResizeEvent*) {
  // An odd height gives the extra pixel to the lower button: height 15 gives 7 to the top and 8 to
  // the bottom.
  const int h1 = height() / 2;
  haut_->setGeometry(0, 0, width(), h1);
  bas_->setGeometry(0, h1, width(), height() - h1);
}
