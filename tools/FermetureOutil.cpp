#include "tools/FermetureOutil.h"

#include <Qt>

#include "app/App.h"
#include "app/PlaySound.h"
#include "util/Occupation.h"
#include "util/Sounds.h"

namespace FermetureOutil {

Issue decider(bool appQuitting) {
  App* app = App::instance();
  if (appQuitting) {
    if (app->DrapOkQuit) return Issue::FermeeSansCadre;
    if (app->DemandeQuitter) app->DemandeQuitter();
    return Issue::Refusee;
  }
  if (!Occupation::instance().libre()) {
    Fncts::BeepNbT(1);
    return Issue::Refusee;
  }
  return Issue::Fermee;
}

bool touche(int key) {
  if (key == Qt::Key_Escape && Occupation::instance().demanderArret()) Fncts::PlayT(QStringLiteral("Zoum"), true);
  return key != Qt::Key_Tab;
}

}  // namespace FermetureOutil
