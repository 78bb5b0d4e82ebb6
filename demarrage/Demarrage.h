#pragma once
// The program's start-up, in the order the rest of the program relies on:
// the file-type sets, the application object with its menu bar, the
// document server, every window registered with the application object,
// the main window made and opened. main() and the integration tests' program
// driver both start the program through it.
//
// enregistrerFenetres is the one place where a window is registered: the
// tool windows from their table (tools/TableOutils), a new modal window its
// show call (App::setModalWindow), the date chooser App::setChoixDate, the
// element commands theirs (App::commandesMenu). The main window needs no
// change: it reaches them all through the application object.

#include <QStringList>

class App;
class OpenDocsServer;
class WinMain;

namespace Demarrage {

struct Programme {
  App* app = nullptr;
  OpenDocsServer* serveur = nullptr;  // a child of the QApplication
  WinMain* winMain = nullptr;         // lives as long as the program
};

// Starts the program (a QApplication exists). `documents`: the paths handed
// over on the command line, delivered once the start-up has completed.
Programme demarrer(const QStringList& documents);

// The tool windows of the table: access, Window menu entry, check mark.
void enregistrerOutils(App& app);

// Registers every window of the program, and the main window's list as the
// receiver of the documents handed over.
void enregistrerFenetres(App& app, WinMain& winMain);

}  // namespace Demarrage
