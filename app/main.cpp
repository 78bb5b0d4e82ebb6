// Start-up of the program, in the order the rest of the program relies on.
#include <QApplication>
#include <QGuiApplication>

#include "app/ArgumentsQt.h"
#include "app/Demarrage.h"
#include "app/FinSession.h"
#ifdef BM_BANC
#include "app/ControleBanc.h"
#endif
#include "app/OpenDocsServer.h"
#include "app/TraductionsQt.h"
#include "resources/Resources.h"
#include "widgets/Dialogs.h"

int main(int argc, char* argv[]) {
  // High-resolution displays (Qt 6 scales by itself; keep fractional factors).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  ArgumentsQt argumentsQt(argv[0]);
  QApplication qtApp(argumentsQt.argc, argumentsQt.argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("brindlemorrow"));
  QApplication::setWindowIcon(Resources::iconApp());
  TraductionsQt::installer(qtApp);
  Fncts::InstallGuiHooks();

  // A program already runs for this user: hand it our documents and leave.
  const QStringList documents = OpenDocsServer::cheminsArgv(argc, argv);
  if (OpenDocsServer::transmettre(documents)) return 0;

  // The session's end and the signals that end a program quit as "Quitter" does.
  FinSession::installer(&qtApp);
  Demarrage::demarrer(documents);
#ifdef BM_BANC
  ControleBanc::installer();
#endif

  return qtApp.exec();
}
