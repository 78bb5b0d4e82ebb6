#include "tools/ChoixOutil.h"

#include "app/RevealElt.h"
#include "texts/Localisation.h"
#include "util/ItemPaths.h"
#include "util/Sounds.h"
#include "widgets/Dialogs.h"

namespace ChoixOutil {

void reveler(const QString& garde) {
  if (Fncts::PasNil_Existe_Alias(garde, false)) Fncts::RevealEltFinder(garde);
  else Fncts::BeepNbT(1);
}

QString demanderDossier(const QString& depart) {
  return Fncts::MyDialogFolder(depart, Localisation::Txt_SelectDossier(), nullptr, true);
}

}  // namespace ChoixOutil
