#pragma once
// One cleaning run, for the tree walker's callbacks and the job runner. It
// holds what the run needs (the names to delete, the confirmation and the
// stop) and gathers the report: " • #E1" TAB a folder that could not be read
// (its path ends with "/"), " • #E2" TAB an item that was not deleted.
// Every item of a folder is examined before any is deleted; a matched folder
// is deleted whole and never entered; the chosen folder itself is never
// examined (the walker hands over its children, not the folder).
//
// Per folder, the walker either calls traiterDossier with the folder's
// listing, or drives a NettoiDossier child by child. It then enters the
// subfolders returned, in order, after this folder's deletions.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Listing.h"
#include "tools/cldoss/NomsAeffacer.h"

// The answers of the confirmation ("Supprimer" / "Ne pas supprimer" / "Arrêter").
enum class ReponseSupp { Supprimer, NePasSupprimer, Arreter };

struct NettoiOps {
  std::function<bool()> arretDemande;   // the stop request, read before each child
  std::function<void()> demanderArret;  // the answer "Arrêter"
  // Asks before each deletion, with the item's display path; blocking (the
  // job runner's bridge). Empty: no confirmation, every match is deleted.
  std::function<ReponseSupp(const QString& cheminAffiche)> confirmer;
  // Deletes an item (a folder with its contents; a link itself), true when it
  // is gone; reports failure without touching anything once a stop is asked.
  std::function<bool(const QString& chemin)> supprimer;
};

class NettoiRun {
 public:
  NettoiRun(NomsAeffacer noms, NettoiOps ops);

  // The whole step for one folder (native path) whose children the walker has
  // listed. An unreadable folder gives its #E1 line. Returns the names of the
  // subfolders to enter next, in order (none once a stop is asked).
  QStringList traiterDossier(const QString& dossier, const platform::Listing& listing);
  // A folder the walker could not open or read: its #E1 line.
  void dossierIllisible(const QString& dossier);

  bool arretDemande() const;
  // The report lines in the order met (TabLogErr), and sorted as the end of
  // the run shows them: every #E1 before every #E2.
  const QStringList& lignes() const { return lignes_; }
  QStringList rapportTrie() const;

  // The confirmation dialog's result (1, 2, 3) as an answer; any other result
  // is an internal check and keeps the item.
  static ReponseSupp reponseDialogue(int resultat);
  // The system's deletion for a run below dossierChoisi: every item is reached
  // from the chosen folder one name at a time, never through a link; it obeys
  // the program-wide stop request (Fncts::ArretUrg), and an error on the way
  // sets it.
  static std::function<bool(const QString&)> suppressionSysteme(const QString& dossierChoisi);

 private:
  friend class NettoiDossier;
  NomsAeffacer noms_;
  NettoiOps ops_;
  QStringList lignes_;
};
