// Start-up of the program, in the order the rest of the program relies on.
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "util/Occupation.h"
#include "app/OpenDocsServer.h"
#include "resources/Resources.h"
#include "widgets/Dialogs.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "util/FnctsFlags.h"

int main(int argc, char* argv[]) {
  // High-resolution displays (Qt 6 scales by itself; keep fractional factors).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication qtApp(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("brindlemorrow"));
  QApplication::setWindowIcon(Resources::iconApp());
  Fncts::InstallGuiHooks();

  // A program already runs for this user: hand it our documents and leave.
  const QStringList documents = OpenDocsServer::cheminsArgv(argc, argv);
  if (OpenDocsServer::transmettre(documents)) return 0;

  FileTypes::_Initialize();

  App* app = App::instance();   // fields at their values of creation, menu bar built
  MenuBar1::instance();

  OpenDocsServer serveur;
  serveur.ecouter();
  serveur.livrerApresDemarrage(documents);

  app->Event_Opening();

  // ---- main window ----
  auto* winMain = new WinMain;
  winMain->setMenuBar(MenuBar1::instance()->creerPour(winMain));
  app->OpenDocsReceiver = [](const QStringList& p) {
    Occupation::instance().setLibre(true);
    WinMain::instance()->fileList()->OuvrirDocuments(p);
  };
  app->DropWorkerRunning = [] { return WinMain::instance()->fileList()->dropEnCours(); };
  winMain->Event_Opening();
  // ---- end main window ----

  return qtApp.exec();
}
