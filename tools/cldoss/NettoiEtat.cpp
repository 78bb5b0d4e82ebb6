/*
 * Holds a run's names, operations and report; a missing arretDemande reads as no stop, and an
 * unreadable folder is shown with a folder's display path.
 */
#include "tools/cldoss/NettoiEtat.h"

#include "platform/PathText.h"

NettoiEtat::NettoiEtat(NomsAeffacer noms, NettoiOps ops) : noms_(std::move(noms)), ops_(std::move(ops)) {}

bool NettoiEtat::arretDemande() const { return ops_.arretDemande && ops_.arretDemande(); }

void NettoiEtat::dossierIllisible(const QString& dossier) {
  lignes_.append(QStringLiteral(" \u2022 #E1\t") + platform::displayPathFor(platform::withoutFinalSlash(dossier), true));
}
