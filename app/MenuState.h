#pragma once
// Which command entries of the menu bar are usable, from the busy state.
#include <QHash>
#include <QString>

struct MenuInputs {
  bool drapMenu = false;       // Fncts::DrapMenu: the interface is idle
  bool drapDiagBox = false;    // a dialog of the common utilities is open
  bool traitEnCours = false;   // a main-list job runs
  bool clOuvert = false;       // the folder cleaner is open (its toggle selected)
  bool alOuvert = false;       // the alias keeper is open
  bool bmOuvert = false;       // the batch-permissions window is open
  bool nettoiEnCours = false;  // a cleaning run (read only while the cleaner is open)
  bool aliasEnCours = false;   // an alias run (read only while the alias keeper is open)
};

namespace MenuState {
// The Window-menu condition.
bool fenetreUtilisable(const MenuInputs& in);
// Enabled state of each of the 29 command entries, by entry name.
QHash<QString, bool> calcul(const MenuInputs& in);
}  // namespace MenuState
