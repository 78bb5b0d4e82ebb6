#pragma once
// The report that ends the checksum-file rewrite of the selected rows: how
// many checksum files were rewritten, left as they were or not done, and
// which, with why.

#include <QList>
#include <QString>
#include <QStringList>

#include "elementops/FichierChecksum.h"

namespace ElementOps {

struct FichierTraite {
  QString element;  // the row's element (named when its checksum file has no name)
  ResultatFichierChecksum resultat;
};

struct RapportChecksums {
  QString message;      // the counts
  QString explication;  // one line per file rewritten or not done, sorted; whole lines up to the run reports' length,
                        // then a line for each place in `laisses` (util/LaisseSous.h)
  QStringList laisses;  // where rewrites, or killed ones, left items under names the user did not give
  bool echec = false;   // some file was not done, or an item was left so
};

// introuvables: the display paths of the selected rows whose element was not in place;
// laisses: where killed rewrites left items that could not be proven the program's own.
RapportChecksums rapportChecksums(const QString& algo, const QList<FichierTraite>& fichiers,
                                  const QStringList& introuvables, const QStringList& laisses = {});

// Why a checksum file was not done, as the report says it.
QString raison(IssueFichierChecksum issue);

}  // namespace ElementOps
