#include "elementops/CommandesElement.h"

#include <array>

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PlaySound.h"
#include "elementops/OperationsElement.h"
#include "elementops/TravailElement.h"
#include "platform/CopyDestination.h"
#include "platform/Delete.h"
#include "platform/ItemFlags.h"
#include "platform/KeyState.h"
#include "texts/Localisation.h"
#include "util/DevMessage.h"
#include "util/ItemPaths.h"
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

QString choisirDestination(const QString& item) {
  return Fncts::MyDialogFolder(item, Localisation::Txt_ChoisirDossDest(), nullptr, true);
}
}  // namespace

void CopyFichDoss(const QString& item) {
  if (item.isEmpty()) return;
  // What is copied, and where, are the item and the folder as chosen: another
  // put at their path before the copy starts is refused.
  const platform::ItemIdentity element = platform::identityOf(item, false);
  const QString dossier = choisirDestination(item);
  if (dossier.isEmpty()) return;
  const platform::ItemIdentity cible = platform::identityOf(dossier, true);
  TravailElement::occuper();
  TravailElement::lancer<bool>(
      [item, element, dossier, cible](ContexteTravail&) {
        platform::CopyDestination destination(dossier, cible);
        return destination.copy(item, {}, element, nullptr, TravailElement::arret());
      },
      [item](bool copie) {
        TravailElement::liberer();
        issue(copie, "Bop");
        retenir(item);
      });
}

void SuppElt(const QString& item) {
  if (item.isEmpty()) return;
  Fncts::BeepNbT(1);
  const qint16 r = Fncts::MyDialogBox(Localisation::Txt_SurEffElt(), Fncts::AbsPath_f(item, true),
                                      Localisation::Btn_Supp(), Localisation::Btn_NePasSupp(), QString(),
                                      Fncts::DlgInfo, nullptr, true);
  if (r != 1) {
    retenir(item);
    return;
  }
  TravailElement::occuper();
  TravailElement::lancer<bool>(
      [item](ContexteTravail&) { return platform::deleteTree(item, nullptr, TravailElement::arret()); },
      [item](bool supprime) {
        TravailElement::liberer();
        issue(supprime, "Whit");
        retenir(item);
      });
}

void CreerAlias(const QString& item, bool raccourci) {
  if (item.isEmpty()) return;
  const QString dossier = choisirDestination(item);
  if (dossier.isEmpty()) return;
  issue(ElementOps::creerAlias(item, dossier, raccourci) == 0, "Bop");
  retenir(item);
}

bool SwitchVisible(const QString& item, bool demander) {
  if (demander) {
    const QString question =
        platform::isHidden(item) ? Localisation::Txt_SurRendreVisible() : Localisation::Txt_SurRendreInvisible();
    if (Fncts::MyDialogBox(question, Fncts::AbsPath_f(item, true), Localisation::Btn_Ok(), Localisation::Btn_Annuler(),
                           QString(), Fncts::DlgInfo, nullptr, true) != 1)
      return false;
  }
  const bool pris = platform::switchHidden({item}).value(0).ok();
  if (demander) issue(pris, "Bop");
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
  if (lienOuVisibilite && (platform::altKeyDown() || platform::controlKeyDown())) {
    choix = ScptDiagEltInvis(depart, titre, c.dossier ? QStringLiteral("False") : QStringLiteral("True"));
  } else if (c.dossier) {
    choix = Fncts::MyDialogFolder(depart, titre, nullptr, true);
  } else {
    const FileType* tous = FileTypes::Any();
    choix = Fncts::MyDialogLoad(depart, titre, tous ? tous->dialogFilter() : QString(), nullptr, true);
  }
  switch (c.operation) {
    case Copie: return CopyFichDoss(choix);
    case Suppression: return SuppElt(choix);
    case Raccourci: return CreerAlias(choix, true);
    case Lien: return CreerAlias(choix, false);
    case Visibilite:
      if (!choix.isEmpty()) SwitchVisible(choix, true);
      return;
  }
}

}  // namespace CommandesElement
