// Start-up of the program, in the order the rest of the program relies on.
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/OpenDocsServer.h"
#include "resources/Resources.h"
#include "util/Dialogs.h"
#include "util/FnctsFlags.h"

int main(int argc, char* argv[]) {
  // High-resolution displays (Qt 6 scales by itself; keep fractional factors).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication qtApp(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("brindlemorrow"));
  QApplication::setWindowIcon(Resources::iconApp());
  Fncts::InstallGuiHooks();

  // A program already runs for this user: hand it our documents and leave.
  const QStringList documents = OpenDocsServer::cheminsArguments(qtApp.arguments().mid(1));
  if (OpenDocsServer::transmettre(documents)) return 0;

  FileTypes::_Initialize();

  App* app = App::instance();   // fields at their values of creation, menu bar built
  MenuBar1::instance();

  OpenDocsServer serveur;
  serveur.ecouter();
  serveur.livrerApresDemarrage(documents);

  app->Event_Opening();

  // ---- main window ----
  // Placeholder until the main window lands: it stands in for its start-up.
  QMainWindow w;
  w.setObjectName("WinMain");
  w.setWindowTitle("Brindlemorrow");
  w.setMenuBar(MenuBar1::instance()->creerPour(&w));
  w.resize(820, 570);
  w.show();
  app->FenetrFront = &w;
  Fncts::DrapMenu = true;
  app->EnableMenuBoutons();
  Fncts::AinitProg = true;
  // ---- end main window ----

  return qtApp.exec();
}
