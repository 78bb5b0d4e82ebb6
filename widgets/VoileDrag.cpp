/*
 * A hidden child that covers a drop zone on drag enter and is parked by ranger(). suivreGlisser
 * handles the zone's drag events from an event filter, and peindre paints the rounded translucent
 * cover.
 */
#include "widgets/VoileDrag.h"

#include <QDragEnterEvent>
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

bool VoileDrag::suivreGlisser(QEvent* event, const QWidget& zone, const std::function<void()>& partie,
                              const std::function<void(QDropEvent*)>& deposer) {
  switch (event->type()) {
    case QEvent::DragEnter:
      // The zone is a sibling, so its geometry is already in the coordinates the veil uses.
      couvrir(zone.geometry());
      // Accepting DragEnter lets Qt send the DragMove and Drop events that follow.
      static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
      // Returning true keeps the zone itself from handling the event.
      return true;
    case QEvent::DragMove:
      static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
      return true;
    case QEvent::DragLeave:
      // The veil does not hide itself here; partie decides what leaving does.
      partie();
      return true;
    case QEvent::Drop:
      deposer(static_cast<QDropEvent*>(event));
      return true;
    default:
      return false;
  }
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
