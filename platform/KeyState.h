#pragma once
#include <Qt>

namespace platform {
// The live state of the Alt, Control and Shift keys (the key-state seam wins).
Qt::KeyboardModifiers keyState();
bool altKeyDown();
bool controlKeyDown();
bool shiftKeyDown();

// While one lives, the given keys do not count as held: they belong to the
// keyboard shortcut that started the running command (Control of Ctrl+R is
// not the Control that inverts a choice). Interface thread only; nests.
class ShortcutKeys {
 public:
  explicit ShortcutKeys(Qt::KeyboardModifiers keys);
  ~ShortcutKeys();
  ShortcutKeys(const ShortcutKeys&) = delete;
  ShortcutKeys& operator=(const ShortcutKeys&) = delete;

 private:
  Qt::KeyboardModifiers previous_;
};
}  // namespace platform
