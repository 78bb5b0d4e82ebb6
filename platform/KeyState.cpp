#include "platform/KeyState.h"

#include <QGuiApplication>

#include "platform/Seams.h"

namespace platform {
Qt::KeyboardModifiers keyState() {
  if (auto keys = Seams::keyState()) return *keys;
  return QGuiApplication::queryKeyboardModifiers();
}
bool altKeyDown() { return keyState().testFlag(Qt::AltModifier); }
bool controlKeyDown() { return keyState().testFlag(Qt::ControlModifier); }
bool shiftKeyDown() { return keyState().testFlag(Qt::ShiftModifier); }
}  // namespace platform
