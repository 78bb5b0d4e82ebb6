#pragma once
// What a cleaning run holds for the pass over each of its folders
// (NettoiDossier): the names to delete, the confirmation and the stop, and
// the report lines:
// " • #E1" TAB a folder that could not be read (its path ends with "/"),
// " • #E2" TAB an item that was not deleted;
// and where a deletion left an item under a private name (util/LaisseSous.h).

#include <QString>
#include <QStringList>
#include <functional>

#include "tools/cldoss/NomsAeffacer.h"

// The answers of the confirmation ("Supprimer" / "Ne pas supprimer" / "Arrêter").
enum class ReponseSupp { Supprimer, NePasSupprimer, Arreter };

struct NettoiOps {
  std::function<bool()> arretDemande;   // the stop request, read before each item
  std::function<void()> demanderArret;  // the answer "Arrêter", a failed deletion
  // Asks before each deletion, with the item's display path; blocking (the
  // job runner's bridge). Empty: no confirmation, every match is deleted.
  std::function<ReponseSupp(const QString& cheminAffiche)> confirmer;
};

class NettoiEtat {
 public:
  NettoiEtat(NomsAeffacer noms, NettoiOps ops);

  bool arretDemande() const;
  // A folder that could not be opened or read: its #E1 line.
  void dossierIllisible(const QString& dossier);
  // The report lines in the order met (TabLogErr).
  const QStringList& lignes() const { return lignes_; }
  // The paths of the items a deletion left under a private name.
  const QStringList& laisses() const { return laisses_; }

 protected:
  friend class NettoiDossier;
  NomsAeffacer noms_;
  NettoiOps ops_;
  QStringList lignes_;
  QStringList laisses_;
};
