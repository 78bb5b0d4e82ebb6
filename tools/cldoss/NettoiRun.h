#pragma once
// One cleaning run below a chosen folder. It holds what the run needs (the
// names to delete, the confirmation and the stop) and gathers the report:
// " • #E1" TAB a folder that could not be read (its path ends with "/"),
// " • #E2" TAB an item that was not deleted.
//
// The shared tree walker lists each folder; every item of a folder is
// examined before any is deleted, the folder's deletions come before its
// subfolders are entered, a matched folder is deleted whole and never
// entered, and the chosen folder itself is never examined. Links are never
// followed: a matched link is deleted itself. Each deletion goes through the
// descriptor of the folder being cleaned, which the walk reached from the
// chosen folder one name at a time without following a link.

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

class NettoiRun {
 public:
  NettoiRun(NomsAeffacer noms, NettoiOps ops);

  // The whole run below `dossierChoisi` (native path). Ends early once a stop
  // is asked; the items a folder had queued are then reported, not deleted.
  void parcourir(const QString& dossierChoisi);
  // A folder that could not be opened or read: its #E1 line.
  void dossierIllisible(const QString& dossier);

  bool arretDemande() const;
  // The report lines in the order met (TabLogErr), and sorted as the end of
  // the run shows them: every #E1 before every #E2.
  const QStringList& lignes() const { return lignes_; }
  QStringList rapportTrie() const;

  // The confirmation dialog's result (1, 2, 3) as an answer; any other result
  // is an internal check (shown) and keeps the item.
  static ReponseSupp reponseDialogue(int resultat);

 private:
  friend class NettoiDossier;
  NomsAeffacer noms_;
  NettoiOps ops_;
  QStringList lignes_;
};
