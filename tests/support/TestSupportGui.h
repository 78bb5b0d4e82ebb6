#pragma once
// The test helpers that need the windows: the main window's idle state, a
// help tag as it shows.

#include "tests/support/TestSupport.h"

class QLabel;
class QWidget;
class WinMain;

namespace TestSupport {

// No drop run, no pass, the interface free.
bool programIdle(const WinMain& w);
bool waitIdle(const WinMain& w, int ms);

// Asks `w` for its help tag as a mouse resting on it does (w's window shown);
// the tag on screen, or null when none shows.
QLabel* showToolTip(QWidget* w);

}  // namespace TestSupport
