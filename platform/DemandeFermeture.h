#pragma once
// The window manager's close request (WM_DELETE_WINDOW: the title bar's
// button, a pager's _NET_CLOSE_WINDOW, a request sent directly) to a window
// the program takes: Qt never sees it. Qt drops such a request without a
// word while a modal window blocks the window, and takes one that comes
// while the window's own close runs as granted: it destroys the window,
// never asking it. A request taken is handed to `demande` on the interface
// thread, from the event loop, in the order the requests came. X11 only:
// elsewhere every request stays Qt's.
//
// Likewise a quit key typed in a window a modal window blocks (the main
// window before the window manager has given a box that has just opened the
// keyboard): Qt drops it without a word, and matches no shortcut for it
// while it hands that window's activation to the modal window.

#include <QKeySequence>
#include <QList>
#include <functional>

class QWindow;

namespace platform {

// `prise` says, as a request is read, whether the program takes the
// requests of that window. Installs the watcher once for the process; a
// later call replaces both.
void prendreFermetures(std::function<bool(const QWindow*)> prise, std::function<void(QWindow*)> demande);

// The keys of `touches` (single combinations of a letter, a digit or a sign
// with modifiers) typed in a window a modal window blocks are taken and
// handed to `demande`, from the event loop. A later call replaces both.
void prendreToucheQuitter(QList<QKeySequence> touches, std::function<void()> demande);

}  // namespace platform
