/*
 * Forwards each row operation of a pass to the main FileList and its model. Row numbers pass
 * through unchecked, so callers must keep p between 0 and nombre() - 1.
 */
#include "mainwindow/LignesListe.h"

#include "mainwindow/filelist/FileList.h"

int LignesListe::nombre() const { return liste_->modele()->nbRangees(); }
// Returns a reference into the model. It is valid only until the model's rows change.
const FileListRow& LignesListe::rangee(int p) const { return liste_->modele()->rangee(p); }
QString LignesListe::element(int p) const { return liste_->eltDeRangee(p); }
platform::ItemPlace LignesListe::place(int p) const { return liste_->placeDeRangee(p); }
void LignesListe::appliquerColonnes(int p, NouvellesColonnes&& c) {
  liste_->modele()->appliquerColonnes(p, std::move(c));
}
void LignesListe::modifierRangee(int p, const std::function<void(FileListRow&)>& change) {
  liste_->modele()->modifierRangee(p, change);
}
void LignesListe::suivreRenommage(int p, const QString& chemin, bool dossier) {
  // The list records the new path. The row's shown path is left to the caller, who changes it with
  // modifierRangee.
  liste_->suivreRenommage(p, chemin, dossier);
}
void LignesListe::suivreElement(int p, const platform::ItemIdentity& item, const platform::ItemLook& vu) {
  liste_->suivreElement(p, item, vu);
}
void LignesListe::debutLot() { liste_->modele()->debutLot(); }
void LignesListe::finLot() { liste_->modele()->finLot(); }
