#pragma once
// A button with one segment that a click selects and the next click
// deselects; it reports each press with the segment index (always 0), and
// every change of its selection, by a click or by the program.

#include <QToolButton>

class BoutonSegment : public QToolButton {
  Q_OBJECT
 public:
  explicit BoutonSegment(QWidget* parent = nullptr);
  bool segmentSelectionne() const { return isChecked(); }
  // Sets the segment without raising Pressed.
  void setSegmentSelectionne(bool on);

 signals:
  void Pressed(int segment);
  void selectionChangee(bool selectionne);
};
