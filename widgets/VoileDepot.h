#pragma once
// The drop veil: a translucent rounded rectangle laid over a drop target
// while a drag hovers over it (the main list, the tool windows' folder
// boxes). It takes no focus and lets mouse and drag events through to what
// lies under it.

#include <QWidget>

class QPainter;

class VoileDepot : public QWidget {
  Q_OBJECT
 public:
  explicit VoileDepot(QWidget* parent = nullptr);
  // The veil's painting: black at transparency 70 (30 % opaque), corners of 8.
  static void peindre(QPainter& p, const QRect& r);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
