#pragma once
// The X display of the X11 cases (BM_TEST_X11: Xvfb with a window manager),
// seen as a person's tools see it: the windows another program shows there,
// found in the window manager's client list, and the close a title bar's
// button asks for. Without X11 the lists are empty and the close does nothing.

#include <QList>
#include <cstdint>

namespace BureauX {

// The dialog windows (boxes, modal windows) of process `pid` that the window
// manager shows now.
QList<std::uint32_t> dialogues(qint64 pid);

// Whether the window manager shows `fenetre` now (its client list holds it):
// from then on it takes a close request for that window.
bool geree(std::uint32_t fenetre);

// What a pager or the title bar's close button asks of the window manager;
// the window manager then sends the window its close request
// (WM_DELETE_WINDOW).
void demanderFermeture(std::uint32_t fenetre);

}  // namespace BureauX
