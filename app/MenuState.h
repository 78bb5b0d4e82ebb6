#pragma once
// Which command entries of the menu bar are usable, from the busy state.
#include <QHash>
#include <QList>
#include <QString>

// One tool window as the menu rule sees it.
struct MenuOutil {
  const char* entree;    // its Window menu entry ("WinClDossMenu")
  bool ouvert = false;   // the window is open (its toggle selected)
  bool enCours = false;  // its run goes on and leaves the Window menu usable
};

struct MenuInputs {
  bool drapMenu = false;       // Fncts::DrapMenu: the interface is idle
  bool drapDiagBox = false;    // a dialog of the common utilities is open
  bool traitEnCours = false;   // a main-list job runs
  QList<MenuOutil> outils;     // the registered tool windows (a run counts only while open)
};

namespace MenuState {
// The Window-menu condition.
bool fenetreUtilisable(const MenuInputs& in);
// Enabled state of each of the 29 command entries, by entry name.
QHash<QString, bool> calcul(const MenuInputs& in);
}  // namespace MenuState
