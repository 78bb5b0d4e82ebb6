#pragma once
// What the tool windows (folder cleaner, alias keeper) share of their life
// with the main window, which they never include: its toggle for each of
// them and its quit timer, both found by objectName, and whether the
// application is quitting.

namespace VieOutil {

// Starts watching the application's quit (the windows' constructors call it;
// once is enough).
void suivreQuit();
// True while the application quits: while Qt closes the windows for an
// application quit, and once the main window's quit protocol has accepted
// quitting (App::DrapOkQuit). A window closed by that protocol, by its toggle
// or by its close box is not quitting.
bool quitEnCours();

// The main window's toggle `nom` ("SegButtWinClDoss"...), set without its
// press; nothing without a main window.
void selectionnerBascule(const char* nom, bool selectionne);
// Starts the main window's quit timer once: its protocol then closes the tool
// windows the ordinary way before the preferences are written.
void demarrerQuitPrincipale();

}  // namespace VieOutil
