/*
 * Reports which modifier keys are held, minus those that live ShortcutKeys scopes claim. Each
 * scope adds its keys to one shared set and puts back the set it found, so nested scopes unwind in
 * order.
 */
#include "platform/KeyState.h"

#include <QGuiApplication>

#include "platform/Seams.h"

namespace platform {
namespace {
Qt::KeyboardModifiers gShortcutKeys;
}  // namespace

Qt::KeyboardModifiers keyState() {
  const Qt::KeyboardModifiers keys =
      Seams::keyState() ? *Seams::keyState() : QGuiApplication::queryKeyboardModifiers();
  return keys & ~gShortcutKeys;
}
bool altKeyDown() { return keyState().testFlag(Qt::AltModifier); }
bool controlKeyDown() { return keyState().testFlag(Qt::ControlModifier); }
bool shiftKeyDown() { return keyState().testFlag(Qt::ShiftModifier); }

ShortcutKeys::ShortcutKeys(Qt::KeyboardModifiers keys) : previous_(gShortcutKeys) { gShortcutKeys |= keys; }
// Putting back the saved set, rather than removing `keys`, leaves a key that an outer scope also
// claimed still claimed.
ShortcutKeys::~ShortcutKeys() { gShortcutKeys = previous_; }
}  // namespace platform
