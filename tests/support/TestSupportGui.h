#pragma once
// The test helpers that need the windows: the main window's idle state, a
// help tag as it shows.

#include "tests/support/TestSupport.h"

#include <functional>

class QLabel;
class QWidget;
class WinMain;

namespace TestSupport {

// No drop run, no pass running or waiting, the interface free.
bool programIdle(const WinMain& w);
bool waitIdle(const WinMain& w, int ms);

// Runs `action` on the window of objectName `nom` once it shows (a modal
// window opened by the code under test, which waits in its own event loop).
// Gives up after `ms` milliseconds.
void pendantModale(const QString& nom, std::function<void(QWidget&)> action, int ms = kAttenteMs);

// Runs `attente` (a call that waits for a modal window) under the
// application's own event loop, as in the program, and returns once it has
// returned: QCoreApplication::quit() and exit() act as they do there.
void sousBoucleApplication(const std::function<void()>& attente);
// The application ends while a window is waited for: by its quit event
// (QCoreApplication::quit) or by leaving its event loops (exit). A data
// column "quitter" with one row each, and the end it names.
void lignesFinApplication();
void finirApplication(bool quitter);

// `w` shown, exposed and, on a real display with a window manager
// (BM_TEST_X11), inside the frame the window manager gave it.
bool attendreCadre(QWidget* w, int ms = kAttenteMs);

// Asks `w` for its help tag as a mouse resting on it does (w's window shown);
// the tag on screen, or null when none shows.
QLabel* showToolTip(QWidget* w);

}  // namespace TestSupport
