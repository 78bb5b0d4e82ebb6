#pragma once
// The close and quit protocol of a tool window (batch permissions; the same
// table serves the cleaner and the alias keeper): what a close asked of the
// window comes to. `appQuitting` is true only when the application's quit
// asks (SortieProgramme::enCours()), never for a close the program calls
// itself (a toggle, the main window's closing protocol).
//
//   quitting, quit not yet accepted -> refused; the main window's quit
//                                      protocol starts (App::DemandeQuitter)
//   quitting, quit accepted         -> closes; the frame is not saved
//   not quitting, interface busy    -> refused with one beep
//   not quitting, interface idle    -> closes; the frame is saved
//
// Also the opening frame, the frame kept at closing and the Escape key, the
// same in every tool window.

#include <QSize>

#include "util/WindowFrame.h"

class QWidget;

namespace FermetureOutil {

enum class Issue { Refusee, Fermee, FermeeSansCadre };

Issue decider(bool appQuitting);

// The frame a tool window opens at: the stored one when it fits the first
// screen (at least `minimum`), else `repli`.
CadreFenetre::Cadre cadreOuverture(const CadreFenetre::Cadre& stocke, const QSize& minimum,
                                   const CadreFenetre::Cadre& repli);

// One rule for every tool window's frame: what is kept is the client area
// (the window without the window manager's title bar and borders), as it
// stands unminimised, and opening puts the client area back there. Mixing
// the two (a frame's corner kept, a client's corner set) moves the window by
// its title bar at each opening.
CadreFenetre::Cadre cadreFenetre(const QWidget& fenetre);
// Puts the window's client area at the frame's place; its size too unless
// `taille` is false (a window that keeps its own size).
void placer(QWidget& fenetre, const CadreFenetre::Cadre& cadre, bool taille);

// A key pressed in a tool window: Escape asks the running job to stop
// ("Zoum" plays once). True for every key but Tab, which moves the focus.
bool toucheEchap(int touche);

}  // namespace FermetureOutil
