/*
 * Draws a wheel of Rayons spokes around the widget's centre. A timer, running only between show
 * and hide, advances pas_ on each tick and repaints, and each spoke's opacity drops with the
 * number of steps it lags the bright one.
 */
#include "widgets/RoueProgression.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

RoueProgression::RoueProgression(QWidget* parent) : QWidget(parent), minuterie_(new QTimer(this)) {
  // 1000 / 12 truncates to 83 ms, so a full turn of 12 steps takes about one second.
  minuterie_->setInterval(1000 / PasParSeconde);
  connect(minuterie_, &QTimer::timeout, this, &RoueProgression::avancer);
}

bool RoueProgression::tourne() const { return minuterie_->isActive(); }

void RoueProgression::avancer() {
  pas_ = (pas_ + 1) % Rayons;
  update();
}

void RoueProgression::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  minuterie_->start();
}

void RoueProgression::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  minuterie_->stop();
}

void RoueProgression::paintEvent(QPaintEvent*) {
  const qreal rayon = std::min(width(), height()) / 2.0;
  // A radius under 2 pixels leaves no room for spokes.
  if (rayon < 2) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(width() / 2.0, height() / 2.0);
  QColor couleur = palette().color(QPalette::WindowText);
  QPen trait(couleur, std::max(1.5, rayon * 0.2), Qt::SolidLine, Qt::RoundCap);
  // Spokes fade behind the bright one, so the wheel reads as turning clockwise;
  // the faintest stays visible so the whole wheel shows at any step.
  for (int i = 0; i < Rayons; ++i) {
    // Adding Rayons keeps the remainder non-negative: pas_ 0 and spoke 3 give (0 - 3 + 12) % 12 =
    // 9 steps behind.
    const int retard = (pas_ - i + Rayons) % Rayons;
    // Alpha runs from 1 for the bright spoke down to 0.2 for the one 11 steps behind.
    couleur.setAlphaF(1.0 - 0.8 * retard / (Rayons - 1));
    trait.setColor(couleur);
    p.setPen(trait);
    p.save();
    p.rotate(360.0 * i / Rayons);
    // Each spoke starts at 45 % of the radius and stops half a pen width short of the edge, so its
    // round cap stays inside.
    p.drawLine(QPointF(0, -rayon * 0.45), QPointF(0, -rayon + trait.widthF() / 2));
    p.restore();
  }
}
