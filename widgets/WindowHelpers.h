#pragma once
// Helpers on the program's windows, their controls and the keyboard.

#include <QKeySequence>
#include <QList>
#include <functional>

class QWidget;

namespace Fncts {

// Moves sliders 2 pixels and progress bars 3 pixels down; other controls keep
// their place. Called once by each window as it opens.
void DecPosCtrl(QWidget* window);

// Called as each window closes; nothing to do on this platform.
void WAcrashWinClose(QWidget* window);

// After a toggle (segmented button, objectName "SegButt..."): when such a
// toggle or nothing holds the keyboard focus, the window takes it; another
// visible control gets it again.
void WrkArrSegButBugF(QWidget* window);

// Brings every visible window of the program to the front, keeping their
// stacking order (the most recently active one ends in front); hidden windows
// stay hidden. The argument does not change the result.
void TteFenPplan(QWidget* window);
// The visible top-level windows from back to front, as TteFenPplan raises them.
QList<QWidget*> FenetresArriereAvant();
// Starts following window activations (InstallGuiHooks does it).
void SuivreActivations();

// Internal check of the preferences reader: reports (developer message) every
// visible window that is not in `allowed`, one line " • 'title'" each.
void CtrlFenetrOuv(const QList<QWidget*>& allowed);

// The live state of the Control key (the key-state seam wins).
bool KbAsyncShCutKey();

// The platform's quit keys: Ctrl+Q on the Linux desktops, and where the
// platform names none (offscreen).
QList<QKeySequence> ToucheQuitter();

// A quit a person asks (a quit key, "Quitter"): handed to the route the
// application installs, the main window's closing protocol, which refuses it
// with one beep while the interface is held. Without a route, refused so.
void setDemandeQuitter(std::function<void()> demande);
void DemanderQuitter();
// While `modale` (a box, a chooser, a modal window) is open, a quit key typed
// in any window of the program asks the quit: the window that has the menu
// bar is blocked, and Qt drops without a word a key typed there, as in the
// moment between a box's showing and its taking the keyboard.
void GarderToucheQuitter(QWidget* modale);

}  // namespace Fncts
