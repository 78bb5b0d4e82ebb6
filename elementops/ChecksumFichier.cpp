/*
 * Maps each algorithm name to a digest kind and reads the file once for all of them; the hex
 * checksums are copied only when hashing succeeded, while the status is always copied.
 */
#include "elementops/ChecksumFichier.h"

#include "platform/PlacedItem.h"
#include "util/AlgosHash.h"

namespace ElementOps {

ChecksumsFichier checksumsFichier(const platform::PlacedItem& element, const QStringList& algos,
                                  const std::atomic<bool>* stop) {
  QList<platform::HashKind> digests;
  for (const QString& a : algos) digests << *AlgosHash::digest(AlgosHash::connu(a));
  const platform::FileHashes h = platform::hashFileMany(digests, element, stop);
  ChecksumsFichier out;
  out.statut = h.status;
  if (h.ok()) out.hex = h.hex;
  return out;
}

}  // namespace ElementOps
