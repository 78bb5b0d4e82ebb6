#pragma once
// The X display of the X11 cases (BM_TEST_X11: Xvfb with a window manager),
// seen as a person's tools see it: the windows another program shows there,
// found in the window manager's client list, the close a title bar's button
// asks for, and a key typed. Without X11 the lists are empty and the requests
// do nothing.

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace BureauX {

// The dialog windows (boxes, modal windows) of process `pid` that the window
// manager shows now.
QList<std::uint32_t> dialogues(qint64 pid);
// Its ordinary windows (a main window, a tool window) shown now.
QList<std::uint32_t> ordinaires(qint64 pid);

// Whether the window manager shows `fenetre` now (its client list holds it):
// from then on it takes a close request for that window.
bool geree(std::uint32_t fenetre);

// What a pager or the title bar's close button asks of the window manager;
// the window manager then sends the window its close request
// (WM_DELETE_WINDOW), on its way to the window's program when this returns
// true (the window manager has handled the request).
bool demanderFermeture(std::uint32_t fenetre);
// The close request itself (WM_DELETE_WINDOW), sent to the window as a
// window manager sends it; on its way to the window's program when this
// returns (the display has handled it).
void envoyerFermeture(std::uint32_t fenetre);

// A key pressed and released in `fenetre` (its keysym: 0xff1b is Escape)
// with the modifiers of `etat` held (X's mask: 4 is Control), sent to that
// window as the display delivers a typed key; on its way to the window's
// program when this returns (the display has handled it).
void taper(std::uint32_t fenetre, std::uint32_t keysym, std::uint16_t etat = 0);

// What a pager or a click on the window asks of the window manager: bring
// `fenetre` forward with the keyboard's focus.
void activer(std::uint32_t fenetre);
// The window the window manager says is active (0: none).
std::uint32_t active();
// The title the window manager shows for `fenetre`.
QByteArray titre(std::uint32_t fenetre);

}  // namespace BureauX
