#include "widgets/VoileDrag.h"

#include <QPainter>

VoileDrag::VoileDrag(QWidget* parent) : QWidget(parent) {
  setVisible(false);
  setEnabled(false);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VoileDrag::couvrir(const QRect& zone) {
  setGeometry(zone);
  raise();
  setVisible(true);
}

void VoileDrag::ranger(const QPoint& repos) {
  setVisible(false);
  update();
  setGeometry(repos.x(), repos.y(), 20, 20);
}

void VoileDrag::peindre(QPainter& p, const QRect& r) {
  // Transparency 70 on a scale where 100 is invisible: 30 % opaque black.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 77));
  p.drawRoundedRect(r, 4, 4);
}

void VoileDrag::paintEvent(QPaintEvent*) {
  QPainter p(this);
  peindre(p, rect());
}
