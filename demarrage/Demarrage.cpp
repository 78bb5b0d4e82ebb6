#include "demarrage/Demarrage.h"

#include <QCoreApplication>
#include <QPointer>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/MenuBar1.h"
#include "app/OpenDocsServer.h"
#include "elementops/EnregistrementElements.h"
#include "mainwindow/ListeElementsWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/DemandeFermeture.h"
#include "tools/TableOutils.h"
#include "tools/WinIcDoss.h"
#include "tools/WinRafr.h"
#include "windows/WinInfos.h"
#include "windows/WinPrefs.h"
#include "widgets/SessionTravail.h"
#include "widgets/WindowHelpers.h"
#include "windows/WinCalend.h"
#include "windows/WinExt.h"

namespace Demarrage {

void enregistrerOutils(App& app) {
  for (const OutilFenetre& outil : TableOutils::lignes()) app.enregistrerOutil(outil);
}

void enregistrerFenetres(App& app, WinMain& winMain) {
  QPointer<WinMain> m = &winMain;
  app.setWindowAccess(QStringLiteral("WinMain"), [m](bool) -> QWidget* { return m.data(); });
  app.setWindowAccess(QStringLiteral("WinIcDoss"), [](bool creer) -> QWidget* { return WinIcDoss::instance(creer); });
  enregistrerOutils(app);
  app.setModalOpener(QStringLiteral("WinPrefs"), &WinPrefs::ouvrirPrefs);
  app.setModalOpener(QStringLiteral("WinInfos"), &WinInfos::ouvrirAPropos);
  app.setModalOpener(QStringLiteral("WinInfosDon"), &WinInfos::ouvrirRappelDon);
  app.setModalOpener(QStringLiteral("WinRafr"), &WinRafr::ouvrirRafr);
  app.DemandeQuitter = [m] {
    if (m) m->demandeQuitter();
  };
  // The extension table editor and the date chooser, modal over the main window.
  app.setModalWindow(QStringLiteral("WinExt"), [m] { WinExt::afficher(m.data()); });
  app.setChoixDate([m](const QDateTime& initiale, bool fermeClic, const QPoint& position) {
    return WinCalend::choisir(initiale, fermeClic, 0, position.x(), position.y(), m.data());
  });
  // The documents handed over by the system go to the main list.
  app.OpenDocsReceiver = [m](const QStringList& chemins) {
    std::optional<SessionTravail> collecte = App::instance()->prendreCollecte();
    if (m) m->fileList()->OuvrirDocuments(chemins, std::move(collecte));
  };
  app.DropWorkerRunning = [m] { return m && m->fileList()->dropEnCours(); };
  // The element commands of the File menu, and the "?" and "※" buttons.
  ElementOps::enregistrer(app, std::make_unique<ListeElementsWinMain>(&winMain), &winMain);
}

Programme demarrer(const QStringList& documents) {
  Programme p;
  FileTypes::_Initialize();
  p.app = App::instance();  // fields at their values of creation, menu bar built
  MenuBar1::instance();

  p.serveur = new OpenDocsServer(QCoreApplication::instance());
  p.serveur->ecouter();
  p.serveur->livrerApresDemarrage(documents);

  p.app->Event_Opening();

  p.winMain = new WinMain;
  p.winMain->setMenuBar(MenuBar1::instance()->creerPour(p.winMain));
  enregistrerFenetres(*p.app, *p.winMain);
  // Every close of the main window the window manager asks comes to its
  // closing protocol, a box open or not.
  QPointer<WinMain> m = p.winMain;
  platform::prendreFermetures([m](const QWindow* w) { return m && m->windowHandle() == w; },
                              [m](QWindow*) {
                                if (m) m->fermetureDemandee();
                              });
  // So does a quit key typed in a window that a modal window blocks.
  platform::prendreToucheQuitter(Fncts::ToucheQuitter(), [] { Fncts::DemanderQuitter(); });
  p.winMain->Event_Opening();
  return p;
}

}  // namespace Demarrage
