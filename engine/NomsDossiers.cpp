/*
 * Keeps a state per folder for one preview pass and decides, row by row, whether to read the
 * folder's listing or keep looking names up. The threshold is the listing size over
 * OctetsParRecherche; the listing is read once the look-ups made plus the rows to come reach it.
 */
#include "engine/NomsDossiers.h"

#include <algorithm>
#include <climits>

const platform::FolderNames* NomsDossiers::pour(const QString& dossier, int fd,
                                                const std::function<int(int)>& rangeesAVenir) {
  if (fd < 0) return nullptr;
  Etat& e = etats_[dossier];
  if (e.lu) return e.noms.get();
  if (e.seuil < 0) {
    const qint64 taille = platform::FolderNames::listingSize(fd);
    // A folder of 4000 bytes gives 10; an unknown size gives LLONG_MAX, more than rangeesAVenir
    // can ever return, so that folder is never read.
    e.seuil = taille < 0 ? LLONG_MAX : std::max<qint64>(1, taille / OctetsParRecherche);
  }
  const qint64 reste = e.seuil - e.recherches;
  if (reste > 1 && rangeesAVenir(int(std::min<qint64>(reste, INT_MAX))) < reste) {
    ++e.recherches;
    return nullptr;
  }
  e.lu = true;
  platform::FolderNames noms = platform::FolderNames::read(fd);
  if (noms.known()) e.noms = std::make_unique<platform::FolderNames>(std::move(noms));
  return e.noms.get();
}

void NomsDossiers::vider() { etats_.clear(); }
