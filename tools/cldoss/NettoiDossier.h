#pragma once
// The pass of a cleaning run over one folder, child by child:
//   NettoiDossier d(run, dossier);   (run: the NettoiRun)
//   for each child: { if (!d.continuer()) break; if (d.enfant(name, isRealFolder, seen)) enter later; }
//   (a read error: d.illisible(), then stop reading)
//   d.terminer(supprimer);  then enter the folders kept, unless run.arretDemande().
// An unmatched child costs one set lookup: no path is built for it.

#include <QList>
#include <QString>
#include <functional>
#include <sys/stat.h>

#include "platform/Delete.h"
#include "tools/cldoss/NettoiEtat.h"

class NettoiDossier {
 public:
  // Deletes one item of the folder, by its name (a folder with its contents,
  // a link itself), only while it is the item `vu` (its lstat when it was met).
  using Suppression = std::function<platform::DeleteOutcome(const QString& nom, const struct stat& vu)>;

  NettoiDossier(NettoiEtat& run, const QString& dossier);

  // False once a stop is asked: the scan of this folder ends.
  bool continuer() const;
  // One child, a link never counting as a folder; `vu`: the item as it was
  // met (its lstat), null when it could not be read. A match is confirmed
  // when asked and queued with it; "Arrêter" asks the stop. True: an
  // unmatched real folder, to enter after terminer().
  bool enfant(const QString& nom, bool estDossierReel, const struct stat* vu = nullptr);
  // Reading the folder failed: its #E1 line; the children met so far stand.
  void illisible();
  // Deletes the queued items in order, each only while it is the item met;
  // each one not deleted gives its #E2 line (an item met but not read is
  // never deleted). Once a stop is asked nothing more is tried; a failed
  // deletion asks the stop (the run ends as after one). Without `supprimer`
  // (the folder cannot be reached any more) every queued item is reported.
  void terminer(const Suppression& supprimer);

 private:
  NettoiEtat& run_;
  QString dossier_;
  struct ASupprimer {
    QString nom;
    bool dossier = false;  // a real folder
    bool lu = false;       // vu holds the item met
    struct stat vu {};
  };
  QList<ASupprimer> aSupprimer_;
};
