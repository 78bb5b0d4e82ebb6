#pragma once
// The element commands meet the rest of the program here: the fifteen File
// menu entries registered with the application (App::commandesMenu), and
// the main window's "?" and "※" buttons (found by objectName) connected to
// the selected-row passes. Called once by the start-up.

#include <memory>

#include "elementops/ListeElements.h"

class App;
class QWidget;

namespace ElementOps {

class CommandesLignes;

// `liste` is the main list seen from the commands; it lives as long as
// `fenetre`, the window that holds the list and the two buttons. Returns the
// commands on the rows (a child of `fenetre`).
CommandesLignes* enregistrer(App& app, std::unique_ptr<ListeElements> liste, QWidget* fenetre);

}  // namespace ElementOps
