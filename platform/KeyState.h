#pragma once
#include <Qt>

namespace platform {
// The live state of the Alt, Control and Shift keys (the key-state seam wins).
Qt::KeyboardModifiers keyState();
bool altKeyDown();
bool controlKeyDown();
bool shiftKeyDown();
}  // namespace platform
