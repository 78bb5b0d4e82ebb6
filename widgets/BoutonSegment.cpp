/*
 * A checkable text button: each click emits Pressed(0), each toggle emits selectionChangee, and
 * the setter changes the selection without emitting Pressed.
 */
#include "widgets/BoutonSegment.h"

BoutonSegment::BoutonSegment(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  setFocusPolicy(Qt::NoFocus);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(this, &QToolButton::toggled, this, &BoutonSegment::selectionChangee);
  connect(this, &QToolButton::clicked, this, [this] { emit Pressed(0); });
}

void BoutonSegment::setSegmentSelectionne(bool on) {
  if (on == isChecked()) return;
  const bool was = blockSignals(true);
  setChecked(on);
  blockSignals(was);
  // The change is reported by hand only if the caller had not already blocked signals.
  if (!was) emit selectionChangee(on);
}
