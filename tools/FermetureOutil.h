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

namespace FermetureOutil {

enum class Issue { Refusee, Fermee, FermeeSansCadre };

Issue decider(bool appQuitting);

}  // namespace FermetureOutil
