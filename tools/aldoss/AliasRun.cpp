#include "tools/aldoss/AliasRun.h"

#include <algorithm>

#include "platform/AliasRacine.h"
#include "platform/Leftovers.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/RecreationLien.h"
#include "tools/aldoss/AliasDecision.h"
#include "util/DevMessage.h"

AliasRun::AliasRun(const platform::AliasRacine& racine, bool memoriser, bool vrifExtLnk, AliasOps ops)
    : racine_(racine), memoriser_(memoriser), vrifExtLnk_(vrifExtLnk), ops_(std::move(ops)) {}

void AliasRun::ligneListe(QStringView ligne) {
  const QString refus = liste_.ajouterLigne(ligne, [this](QStringView relatif) { return racine_.resoudre(relatif); });
  if (!refus.isEmpty()) lignes_.append(refus);
}

bool AliasRun::reste(int dossierFd, const QString& dossier, const QByteArray& octets) {
  if (memoriser_) return false;
  QByteArray laisse;
  const platform::Leftover r = platform::clearLeftoverAt(dossierFd, octets, &laisse);
  if (r == platform::Leftover::Left) laisses_.append(platform::joinPath(dossier, platform::decodeName(laisse)));
  return r != platform::Leftover::NotOurs;
}

bool AliasRun::enfant(int dossierFd, const QString& dossier, const QString& nom, bool estLien, bool estDossierReel) {
  if (!AliasDecision::estAlias(nom, estLien)) return estDossierReel;
  const QByteArray octets = platform::encodeName(nom);
  // The old link a killed re-creation left beside its name is none of the user's.
  if (reste(dossierFd, dossier, octets)) return false;
  AliasDecision::LienVu l;
  l.chemin = platform::joinPath(dossier, nom);
  l.nom = nom;
  l.estLien = estLien;
  l.estDossier = estDossierReel;
  // The canonical target costs several calls: asked once, and only when needed.
  std::optional<std::optional<platform::CibleLien>> cible;
  l.cible = [&cible, &l, &octets, dossierFd, estLien]() -> std::optional<platform::CibleLien> {
    if (!cible) cible = estLien ? platform::AliasRacine::cibleLien(dossierFd, octets, l.chemin) : std::nullopt;
    return *cible;
  };

  if (memoriser_) {
    AliasDecision::Memorisation m = AliasDecision::memoriser(racine_.chemin(), l, vrifExtLnk_);
    if (m.ligne) lignesListe_.append(std::move(*m.ligne));
    if (!m.rapport.isEmpty()) lignes_.append(std::move(m.rapport));
    return false;
  }
  // The alias as inspected, before its target is read: what is decided,
  // asked and done from here on is about that item only.
  l.id = platform::AliasRacine::idLien(dossierFd, octets);
  if (estLien) l.idCible = platform::AliasRacine::idCible(dossierFd, octets);
  AliasDecision::Restauration r = AliasDecision::restaurer(racine_.chemin(), l, liste_);
  if (r.action == AliasDecision::Action::Rapport) {
    lignes_.append(std::move(r.rapport));
  } else if (r.action == AliasDecision::Action::Recreer) {
    const ReponseAlias rep = ops_.confirmer ? ops_.confirmer(AliasDecision::question(l, r)) : ReponseAlias::CreerAlias;
    if (rep == ReponseAlias::CreerAlias) {
      // Relative: right when the tree moves, and read through sshfs below the link's folder.
      const QByteArray texte =
          platform::cibleRelative(platform::encodeName(dossier), platform::encodeName(r.cible));
      QByteArray laisse;
      const int err = platform::recreerLienAt(dossierFd, octets, texte, l.id, &laisse);
      if (!laisse.isEmpty()) laisses_.append(platform::joinPath(dossier, platform::decodeName(laisse)));
      if (err != 0) {
        // The report shows the target of the link inspected, never that of
        // another item put under its name meanwhile.
        if (!cible && !l.id.matches(platform::AliasRacine::idLien(dossierFd, octets))) cible.emplace();
        lignes_.append(AliasDecision::ligneEchec(l, r));
      } else if (!platform::lienRelu(dossierFd, octets, texte)) {
        lignes_.append(AliasDecision::ligneNonRelu(l, r));
      }
    } else if (rep == ReponseAlias::Arreter && ops_.demanderArret) {
      ops_.demanderArret();
    }
  }
  return false;
}

void AliasRun::dossierIllisible(const QString& dossier) {
  lignes_.append((memoriser_ ? QStringLiteral(" \u2022 #M1\t") : QStringLiteral(" \u2022 #R1\t")) +
                 platform::displayPathFor(platform::withoutFinalSlash(dossier), true));
}

QStringList AliasRun::rapportTrie() const {
  QStringList l = lignes_;
  std::sort(l.begin(), l.end());
  return l;
}

ReponseAlias AliasRun::reponseDialogue(Fncts::Reponse reponse) {
  switch (reponse) {
    case Fncts::Reponse::Action:
      return ReponseAlias::CreerAlias;
    case Fncts::Reponse::Annuler:
      return ReponseAlias::NePasCreer;
    case Fncts::Reponse::Alterne:
    case Fncts::Reponse::Personne:
      return ReponseAlias::Arreter;
    case Fncts::Reponse::Aucune:
      // A person closed the box: the link is left and the run goes on. No
      // internal-check box: that close is no fault of the program's.
      return ReponseAlias::NePasCreer;
  }
  Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nTimerConfAlias which case?"));
  return ReponseAlias::NePasCreer;
}
