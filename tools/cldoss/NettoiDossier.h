#pragma once
// The pass of a cleaning run over one folder, child by child, for a walker
// that reads its entries one at a time. Use:
//   NettoiDossier d(run, dossier);
//   for each entry: { if (!d.continuer()) break; if (d.enfant(name, isRealFolder)) enter later; }
//   (a read error: d.illisible(), then stop reading)
//   d.terminer();  then enter the folders kept, unless run.arretDemande().
// An unmatched child costs one set lookup: no path is built for it.

#include <QList>
#include <QString>
#include <utility>

class NettoiRun;

class NettoiDossier {
 public:
  NettoiDossier(NettoiRun& run, const QString& dossier);

  // False once a stop is asked: the scan of this folder ends.
  bool continuer() const;
  // One child, a link never counting as a folder. A match is confirmed when
  // asked and queued; "Arrêter" asks the stop. True: an unmatched real folder,
  // to enter after terminer().
  bool enfant(const QString& nom, bool estDossierReel);
  // Reading the folder failed: its #E1 line; the children met so far stand.
  void illisible();
  // Deletes the queued items in order; each one not deleted (a stop asked
  // meanwhile included) gives its #E2 line.
  void terminer();

 private:
  NettoiRun& run_;
  QString dossier_;
  QList<std::pair<QString, bool>> aSupprimer_;  // name, real folder
};
