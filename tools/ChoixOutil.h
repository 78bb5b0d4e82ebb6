#pragma once
// The item choice the tool windows share: a Shift-click on a choice button
// reveals the item kept, a plain click asks for a folder starting there; a
// folder picked is kept with the folder it led to when it was picked, and a
// run acts on that folder only (held as a folder: its kind, all that is
// compared of a folder where names own their numbers, platform/ItemLook.h).

#include <QString>

#include "app/AppReglages.h"

namespace ChoixOutil {
// Shows the item kept in the file manager, or one beep when it is gone.
void reveler(const QString& garde);
// The folder dialog, opened at `depart` (AppReglages::dossierDepart of the
// item kept); empty when cancelled.
QString demanderDossier(const QString& depart);

// The folder `chemin` leads to now (a link followed), kept as the one picked.
void retenirDossier(AppReglages::DossierChoisi& choisi, const QString& chemin);
// The folder picked at `chemin`. A path this session has not picked
// (restored from the preferences) has its folder taken now, once; a pick that
// could not read its folder has none (unknown), and never takes one later.
platform::ItemIdentity dossierChoisi(AppReglages::DossierChoisi& choisi, const QString& chemin);
// `chemin` is still a real folder (not a link), the one picked: false for a
// pick without its folder.
bool dossierEnPlace(AppReglages::DossierChoisi& choisi, const QString& chemin);
}  // namespace ChoixOutil
