#pragma once
// The drop veil: a translucent rounded cover laid over a list while files are
// dragged over it. The main list and the side windows draw it the same way.

#include <QWidget>
#include <functional>

class QDropEvent;
class QEvent;
class QPainter;

class VoileDrag : public QWidget {
  Q_OBJECT
 public:
  // Hidden, disabled, never focused; drags and clicks pass through it to the
  // list underneath.
  explicit VoileDrag(QWidget* parent = nullptr);

  // Shows the veil over `zone` (its parent's coordinates), above its siblings.
  void couvrir(const QRect& zone);
  // Hides the veil and parks it, 20 × 20, at `repos`.
  void ranger(const QPoint& repos);
  // A drag over `zone` (a sibling of the veil), from its event filter: the veil
  // covers the zone while anything hovers (the drop itself decides), `partie`
  // puts it away when the drag leaves, and the drop goes to `deposer`, which
  // accepts it. False for any other event.
  bool suivreGlisser(QEvent* event, const QWidget& zone, const std::function<void()>& partie,
                     const std::function<void(QDropEvent*)>& deposer);

  // The veil's drawing: black at 30 % over the whole rectangle, rounded corners.
  static void peindre(QPainter& p, const QRect& r);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
