#pragma once
// Two small arrow buttons stacked one above the other (step up, step down).
// They never take the keyboard focus, so the field being typed in keeps it.

#include <QWidget>

class QToolButton;

class FlechesHautBas : public QWidget {
  Q_OBJECT
 public:
  explicit FlechesHautBas(QWidget* parent = nullptr);
  QToolButton* boutonHaut() const { return haut_; }
  QToolButton* boutonBas() const { return bas_; }

 signals:
  void UpPressed();
  void DownPressed();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* haut_;
  QToolButton* bas_;
};
