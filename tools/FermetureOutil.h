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
// Also the opening frame and the Escape key, the same in every tool window.

#include <QSize>

#include "util/WindowFrame.h"

namespace FermetureOutil {

enum class Issue { Refusee, Fermee, FermeeSansCadre };

Issue decider(bool appQuitting);

// The frame a tool window opens at: the stored one when it fits the first
// screen (at least `minimum`), else `repli`.
CadreFenetre::Cadre cadreOuverture(const CadreFenetre::Cadre& stocke, const QSize& minimum,
                                   const CadreFenetre::Cadre& repli);

// A key pressed in a tool window: Escape asks the running job to stop
// ("Zoum" plays once). True for every key but Tab, which moves the focus.
bool toucheEchap(int touche);

}  // namespace FermetureOutil
