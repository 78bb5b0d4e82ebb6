// Start-up of the program, in the order the rest of the program relies on.
#include <QApplication>
#include <QGuiApplication>
#include <cstdio>

#include "app/ArgumentsQt.h"
#include "demarrage/Demarrage.h"
#include "app/FinSession.h"
#ifdef BM_BANC
#include "app/ControleBanc.h"
#endif
#include "app/OpenDocsServer.h"
#include "app/TraductionsQt.h"
#include "platform/PremierPlan.h"
#include "platform/TemoinTest.h"
#include "resources/Resources.h"
#include "util/SortieProgramme.h"
#include "widgets/Dialogs.h"

int main(int argc, char* argv[]) {
  // The launcher's activation token, before Qt takes it from the environment:
  // a second launch hands it to the running program.
  const platform::JetonActivation jeton = platform::JetonActivation::duLancement();
  // High-resolution displays (Qt 6 scales by itself; keep fractional factors).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  ArgumentsQt argumentsQt(argv[0]);
  QApplication qtApp(argumentsQt.argc, argumentsQt.argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("brindlemorrow"));
  QApplication::setWindowIcon(Resources::iconApp());
  TraductionsQt::installer(qtApp);
  Fncts::InstallGuiHooks();

  // A program already runs for this user: hand it our documents and leave,
  // saying so when it did not take them.
  const QStringList documents = OpenDocsServer::cheminsArgv(argc, argv);
  switch (OpenDocsServer::transmettre(documents, OpenDocsServer::nomServeur(), jeton)) {
    case OpenDocsServer::Remise::Prise:
      return 0;
    case OpenDocsServer::Remise::Refusee: {
      const QByteArray texte = OpenDocsServer::texteRefus(documents);
      std::fwrite(texte.constData(), 1, size_t(texte.size()), stderr);
      return 1;
    }
    case OpenDocsServer::Remise::SansProgramme:
      break;
  }

  // A test that started this program follows it there; asleep otherwise.
  platform::TemoinTest::installer();
  // The session's end and the signals that end a program quit as "Quitter" does.
  FinSession::installer(&qtApp);
  Demarrage::demarrer(documents);
#ifdef BM_BANC
  ControleBanc::installer();
#endif

  return SortieProgramme::codeSortie(qtApp.exec());
}
