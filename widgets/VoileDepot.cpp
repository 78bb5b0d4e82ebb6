/*
 * A translucent widget that lets mouse events through and paints a rounded black veil over its
 * whole rectangle; peindre is static so other widgets can paint the same veil.
 */
#include "widgets/VoileDepot.h"

#include <QPainter>

VoileDepot::VoileDepot(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void VoileDepot::peindre(QPainter& p, const QRect& r) {
  // Transparency 70 on a scale where 100 is invisible: 30 % opaque black.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 77));
  p.drawRoundedRect(r, 4, 4);
}

void VoileDepot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  peindre(p, rect());
}
