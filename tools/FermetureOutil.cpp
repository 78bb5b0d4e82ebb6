#include "tools/FermetureOutil.h"

#include "app/App.h"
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

}  // namespace FermetureOutil
