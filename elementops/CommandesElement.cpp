#include "elementops/CommandesElement.h"

#include <array>
#include <utility>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PlaySound.h"
#include "elementops/OperationsElement.h"
#include "elementops/TravailElement.h"
#include "platform/CopyDestination.h"
#include "platform/HeldFolder.h"
#include "platform/ItemFlags.h"
#include "platform/KeyState.h"
#include "platform/Leftovers.h"
#include "platform/Listing.h"
#include "platform/NameCodec.h"
#include "platform/PlacedItem.h"
#include "texts/Localisation.h"
#include "util/DevMessage.h"
#include "util/ItemPaths.h"
#include "util/LaisseSous.h"
#include "util/Sounds.h"
#include "widgets/Dialogs.h"

namespace CommandesElement {

namespace {
using enum Operation;

constexpr std::array kCommandes{
    Commande{"FichierCopiFile", false, Copie},          Commande{"FichierCopiDoss", true, Copie},
    Commande{"FichierEffFich", false, Suppression},      Commande{"FichierEffDoss", true, Suppression},
    Commande{"FichierAliasFich", false, Raccourci},     Commande{"FichierAliasDoss", true, Raccourci},
    Commande{"FichierS_LinkFich", false, Lien},         Commande{"FichierS_LinkDoss", true, Lien},
    Commande{"FichierVisiblFile", false, Visibilite},   Commande{"FichierVisiblDoss", true, Visibilite},
};

// The handled item becomes the start of the next chooser (never the destination).
void retenir(const QString& item) { App::instance()->reglages().DerEltSelect = Fncts::GetItemMoT_f(item, false); }

void issue(bool reussi, const char* son) {
  if (reussi) Fncts::PlayT(QString::fromLatin1(son), true);
  else Fncts::BeepNbT(1);
}

// Where the command left items under names the user did not give: a box of
// their own after its sound or beep.
void direLaisses(const QStringList& laisses) {
  if (laisses.isEmpty()) return;
  LaisseSous::direSansTemoin(laisses);
  Fncts::MyDialogBox(LaisseSous::lignes(laisses), QString(), Localisation::Btn_Ok(), QString(), QString(),
                     Fncts::DlgInfo, nullptr, true);
}

// The row command that does what a single-element command does.
QString commandeDesRangees(Operation operation) {
  switch (operation) {
    case Copie: return Localisation::Menu_FichierCopiSelElts();
    case Suppression: return Localisation::Menu_FichierEffSelElts();
    case Raccourci: return Localisation::Menu_FichierAliasSelElts();
    case Lien: return Localisation::Menu_FichierS_LinkSelElts();
    case Visibilite: return Localisation::Menu_FichierInvVisSelElts();
  }
  return {};
}

// Qt's choosers leave out the names that are not UTF-8, and no filter or
// model of theirs can bring them back. When a chooser closes without a
// choice in a folder that holds such names, the user is told they are there
// and how to reach them: the list takes them, and its row commands do the
// same operations.
void signalerNomsCaches(const Commande& c) {
  const QString dossier = Fncts::DossierDernierSelecteur();
  if (dossier.isEmpty()) return;
  const platform::Listing l = platform::listChildren(dossier);
  int caches = 0;
  for (const platform::ChildEntry& e : l.entries)
    if (platform::holdsRawBytes(e.name) && (!c.dossier || e.isFolder)) ++caches;
  if (caches == 0) return;
  const QString message =
      QStringLiteral("Ce sélecteur ne peut pas montrer %1 élément(s) de ce dossier : leur nom n'est pas en UTF-8.")
          .arg(caches);
  const QString explication =
      Fncts::AbsPath_f(dossier, true) +
      QStringLiteral("\n\nAjoutez ce dossier à la liste (« %1 » ou en le déposant sur la liste), sélectionnez "
                     "leurs rangées, puis choisissez « %2 ».")
          .arg(Localisation::Menu_FichierAddDoss(), commandeDesRangees(c.operation));
  Fncts::MyDialogBox(message, explication, Localisation::Btn_Ok(), QString(), QString(), Fncts::DlgInfo, nullptr,
                     true);
}

QString choisirDestination(const QString& item) {
  return Fncts::MyDialogFolder(item, Localisation::Txt_ChoisirDossDest(), nullptr, true);
}
}  // namespace

void CopyFichDoss(const QString& item, const platform::ItemPlace& place) {
  if (item.isEmpty()) return;
  const QString dossier = choisirDestination(item);
  if (dossier.isEmpty()) return;
  // The folder as chosen: another put at its path before the copy starts is refused.
  const platform::ItemIdentity cible = platform::identityOf(dossier, true);
  // Whether it was copied, and what stays in the folder under names the user did not give.
  using Fin = std::pair<bool, QStringList>;
  TravailElement::occuper();
  TravailElement::lancer<Fin>(
      [item, place, dossier, cible](ContexteTravail&) {
        platform::CopyDestination destination(dossier, cible);
        const bool copie = destination.copy(platform::PlacedItem(item, place), {}, nullptr, TravailElement::arret());
        return Fin{copie, destination.left()};
      },
      [item](Fin fin) {
        TravailElement::liberer();
        issue(fin.first, "Bop");
        direLaisses(fin.second);
        retenir(item);
      });
}

void SuppElt(const QString& item, const platform::ItemPlace& place) {
  if (item.isEmpty()) return;
  Fncts::BeepNbT(1);
  const Fncts::Reponse r = Fncts::MyDialogBox(Localisation::Txt_SurEffElt(), Fncts::AbsPath_f(item, true),
                                              Localisation::Btn_Supp(), Localisation::Btn_NePasSupp(), QString(),
                                              Fncts::DlgInfo, nullptr, true);
  if (r != Fncts::Reponse::Action) {
    if (r != Fncts::Reponse::Personne) retenir(item);  // nobody answered: nothing more, not even that
    return;
  }
  // Whether it went, and where the removal left an item under a private name.
  using Fin = std::pair<bool, QStringList>;
  TravailElement::occuper();
  TravailElement::lancer<Fin>(
      [item, place](ContexteTravail&) {
        Fin fin;
        fin.first = ElementOps::supprimer(platform::PlacedItem(item, place), fin.second, TravailElement::arret());
        return fin;
      },
      [item](Fin fin) {
        TravailElement::liberer();
        issue(fin.first, "Whit");
        direLaisses(fin.second);
        retenir(item);
      });
}

void CreerAlias(const QString& item, const platform::ItemPlace& place, bool raccourci) {
  if (item.isEmpty()) return;
  const QString dossier = choisirDestination(item);
  if (dossier.isEmpty()) return;
  // The link is made only while the item's path still leads to the item picked.
  const platform::HeldFolder destination(dossier);
  // What killed runs left in the folder goes first, or is said.
  platform::FolderSweep balayage;
  balayage.meet(destination);
  issue(destination.ok() && ElementOps::creerAlias(item, place, destination, raccourci) == 0, "Bop");
  direLaisses(balayage.left());
  retenir(item);
}

bool SwitchVisible(const QString& item, const platform::ItemPlace& place, bool demander) {
  if (demander) {
    const QString question =
        platform::isHidden(item) ? Localisation::Txt_SurRendreVisible() : Localisation::Txt_SurRendreInvisible();
    if (Fncts::MyDialogBox(question, Fncts::AbsPath_f(item, true), Localisation::Btn_Ok(), Localisation::Btn_Annuler(),
                           QString(), Fncts::DlgInfo, nullptr, true) != Fncts::Reponse::Action)
      return false;
  }
  // Only in the folder picked, and only for the item picked there.
  QStringList laisses;
  const bool pris = platform::switchHidden({item}, {place}, &laisses).value(0).ok();
  if (demander) {
    issue(pris, "Bop");
    direLaisses(laisses);
  }
  return !pris;
}

QString ScptDiagEltInvis(const QString&, const QString&, const QString&) {
  Fncts::MsgBoxDev(
      QStringLiteral("Error ! Please contact the authors. SelectEltInvisible should only be allowed on Mac."));
  return {};
}

std::span<const Commande> commandes() { return kCommandes; }

void executer(const Commande& c) {
  const QString depart = App::instance()->reglages().DerEltSelect;
  const QString titre = c.dossier ? Localisation::Txt_SelectDossier() : Localisation::Txt_SelectFichier();
  QString choix;
  const bool lienOuVisibilite = c.operation == Raccourci || c.operation == Lien || c.operation == Visibilite;
  // Alt is read first; Control only when Alt is up.
  const bool choixCache = lienOuVisibilite && (platform::altKeyDown() || platform::controlKeyDown());
  if (choixCache) {
    choix = ScptDiagEltInvis(depart, titre, c.dossier ? QStringLiteral("False") : QStringLiteral("True"));
  } else if (c.dossier) {
    choix = Fncts::MyDialogFolder(depart, titre, nullptr, true);
  } else {
    const FileType* tous = FileTypes::Any();
    choix = Fncts::MyDialogLoad(depart, titre, tous ? tous->dialogFilter() : QString(), nullptr, true);
  }
  if (choix.isEmpty() && !choixCache) signalerNomsCaches(c);
  // What was picked, as it is now: a confirmation or a second chooser shown
  // next does not renew it.
  const platform::ItemPlace place = choix.isEmpty() ? platform::ItemPlace() : platform::placeOf(choix);
  switch (c.operation) {
    case Copie: return CopyFichDoss(choix, place);
    case Suppression: return SuppElt(choix, place);
    case Raccourci: return CreerAlias(choix, place, true);
    case Lien: return CreerAlias(choix, place, false);
    case Visibilite:
      if (!choix.isEmpty()) SwitchVisible(choix, place, true);
      return;
  }
}

}  // namespace CommandesElement
