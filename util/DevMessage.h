#pragma once
// The plain message box of the program's internal checks ("Error ! Please
// contact the authors."): shown, then the caller repairs its state and goes on.
// Usable from Qt Core code: the box itself is installed by the interface layer.

#include <QString>
#include <functional>

namespace Fncts {

// Shows `text` in a plain box with one button. In tests (a scripted answer is
// queued, or the test sandbox is set) nothing is shown: the text is recorded
// in Seams::shownMessages() with icon -1, no scripted answer is used, and the
// call returns at once.
void MsgBoxDev(const QString& text);

// The interface layer installs the real box (util/Dialogs.cpp does it).
void setDevMessageShower(std::function<void(const QString&)> shower);

// True when running inside the test sandbox (no real dialog may open).
bool InTestSandbox();

}  // namespace Fncts
