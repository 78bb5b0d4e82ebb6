#pragma once
// The File-menu commands on one element that the user picks in a chooser,
// and the operations they hand the element to: copy into a folder, delete,
// shortcut or symbolic link in a folder, hidden flag. The item acted on is the
// one picked: the choosers never resolve links. Outcomes are told by sound:
// "Bop" (or "Whit" for a deletion) on success, one beep on failure.
// Copies and deletions run on a worker job while the interface is busy
// (TravailElement), so they return before the work is done.
//
// Each command is given the element's place as it was when picked
// (platform::placeOf, taken before any confirmation or second chooser) and
// reaches the element through it when it acts (platform/PlacedItem.h): if its
// folder or the item itself is no longer the one picked, the command fails
// and nothing is touched.

#include <QString>
#include <span>

#include "platform/ItemIdentity.h"

namespace CommandesElement {

// The item copied into a folder chosen next, under its own name (never
// replacing anything, never into itself). Nothing for no item.
void CopyFichDoss(const QString& item, const platform::ItemPlace& place);
// The item deleted after the user confirms (a link is removed itself). A
// failure beeps; a box names the place where it left an item under a
// private name.
void SuppElt(const QString& item, const platform::ItemPlace& place);
// A shortcut (raccourci: a link named "<base>.lnk") or a symbolic link to the
// item in a folder chosen next; an existing name is never replaced. The link
// names the item's path: it is made only while that path still leads to the
// item picked.
void CreerAlias(const QString& item, const platform::ItemPlace& place, bool raccourci);
// Switches the item's hidden flag. demander: after a confirmation, with a
// sound; otherwise silently, and true when the flag did not take.
bool SwitchVisible(const QString& item, const platform::ItemPlace& place, bool demander);
// The chooser of hidden items, which this platform has not: an internal-error
// message, and no item.
QString ScptDiagEltInvis(const QString& depart, const QString& invite, const QString& fichier);

// The ten commands, by menu entry name.
enum class Operation { Copie, Suppression, Raccourci, Lien, Visibilite };
struct Commande {
  const char* entree;  // menu entry: FichierCopiFile ... FichierVisiblDoss
  bool dossier;        // a folder is picked (else a file)
  Operation operation;
};
std::span<const Commande> commandes();
// Picks the element and hands it over. Link and hidden-flag commands with
// Alt (or else Control) held use the chooser of hidden items instead.
void executer(const Commande& commande);

}  // namespace CommandesElement
