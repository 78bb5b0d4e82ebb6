#include "tools/cldoss/NettoiRun.h"

#include <algorithm>

#include "platform/PathText.h"
#include "tools/cldoss/NettoiDossier.h"
#include "util/DevMessage.h"
#include "util/RecursiveDelete.h"

NettoiRun::NettoiRun(NomsAeffacer noms, NettoiOps ops) : noms_(std::move(noms)), ops_(std::move(ops)) {}

QStringList NettoiRun::traiterDossier(const QString& dossier, const platform::Listing& listing) {
  NettoiDossier d(*this, dossier);
  QStringList aEntrer;
  for (const platform::ChildEntry& e : listing.entries) {
    if (!d.continuer()) break;
    if (d.enfant(e.name, e.isFolder)) aEntrer.append(e.name);
  }
  if (!listing.ok) d.illisible();
  d.terminer();
  if (arretDemande()) aEntrer.clear();
  return aEntrer;
}

void NettoiRun::dossierIllisible(const QString& dossier) {
  lignes_.append(QStringLiteral(" \u2022 #E1\t") + platform::displayPathFor(platform::withoutFinalSlash(dossier), true));
}

bool NettoiRun::arretDemande() const { return ops_.arretDemande && ops_.arretDemande(); }

QStringList NettoiRun::rapportTrie() const {
  QStringList l = lignes_;
  std::sort(l.begin(), l.end());
  return l;
}

ReponseSupp NettoiRun::reponseDialogue(int resultat) {
  switch (resultat) {
    case 1:
      return ReponseSupp::Supprimer;
    case 2:
      return ReponseSupp::NePasSupprimer;
    case 3:
      return ReponseSupp::Arreter;
    default:
      Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nTimerConfSupp which case?"));
      return ReponseSupp::NePasSupprimer;
  }
}

std::function<bool(const QString&)> NettoiRun::suppressionSysteme(const QString& dossierChoisi) {
  const Fncts::DeleteOps ops = Fncts::OperationsSuppressionSysteme(platform::withoutFinalSlash(dossierChoisi));
  return [ops](const QString& chemin) { return !Fncts::RemoveFileOrFolderAvec(chemin, true, ops); };
}
