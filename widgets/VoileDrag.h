#pragma once
// The drop veil (CanvDrag) of the main list and of the tool windows' folder
// boxes: laid over a control while a drag hovers over it. Hidden at rest,
// transparent for the mouse (the drag reaches the control under it), never
// focused. Its painter is shared by every veil of the program.

#include <QWidget>

class QPainter;

class VoileDrag : public QWidget {
  Q_OBJECT
 public:
  explicit VoileDrag(QWidget* parent = nullptr);

  // A black rounded rectangle over `r` at transparency 70 (30 % opaque).
  static void peindre(QPainter& p, const QRect& r);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
