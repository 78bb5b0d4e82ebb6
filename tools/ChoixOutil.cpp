#include "tools/ChoixOutil.h"

#include "app/RevealElt.h"
#include "platform/HeldFolder.h"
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

void retenirDossier(AppReglages::DossierChoisi& choisi, const QString& chemin) {
  choisi = {chemin, platform::identityOf(chemin, true)};
}

platform::ItemIdentity dossierChoisi(AppReglages::DossierChoisi& choisi, const QString& chemin) {
  // A pick that could not read its folder stays without one: what stands at
  // the path later was never picked.
  if (choisi.chemin != chemin) retenirDossier(choisi, chemin);
  return choisi.identite;
}

bool dossierEnPlace(AppReglages::DossierChoisi& choisi, const QString& chemin) {
  if (chemin.isEmpty() || !Fncts::EstDossierReel(chemin)) return false;
  const platform::ItemIdentity picked = dossierChoisi(choisi, chemin);
  // Without the folder picked, the hold would take whatever is there now.
  if (!picked.known()) return false;
  platform::HeldFolder dossier;
  return dossier.open(chemin, picked);
}

}  // namespace ChoixOutil
