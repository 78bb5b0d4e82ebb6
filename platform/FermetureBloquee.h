#pragma once
// The window manager's close request to a window that a modal window blocks:
// Qt drops it without a word (no close event reaches the window). Seen here
// first, it is handed to `refus` on the interface thread, after Qt has dropped
// it; the program answers as its own close protocol says (one beep). X11 only:
// elsewhere the request stays Qt's.

#include <functional>

class QWindow;

namespace platform {

// Installs the watcher once for the process; a later call replaces `refus`.
void suivreFermeturesBloquees(std::function<void(QWindow*)> refus);

// Whether a modal window blocks `fenetre` now.
bool fenetreBloquee(const QWindow* fenetre);

}  // namespace platform
