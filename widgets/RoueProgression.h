#pragma once
// A small busy indicator: a wheel of spokes whose bright spoke turns, drawn in
// the palette's window-text colour. It only animates while it is visible, so
// a hidden wheel costs nothing.

#include <QWidget>

class QTimer;

class RoueProgression : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Rayons = 12;       // spokes, one step each
  static constexpr int PasParSeconde = 12;

  explicit RoueProgression(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {16, 16}; }

  int pas() const { return pas_; }  // the bright spoke, 0 .. Rayons - 1
  bool tourne() const;              // the animation timer runs
  void avancer();                   // one step clockwise

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QTimer* minuterie_;
  int pas_ = 0;
};
