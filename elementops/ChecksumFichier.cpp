#include "elementops/ChecksumFichier.h"

#include "platform/PlacedItem.h"
#include "util/AlgosHash.h"

namespace ElementOps {

namespace {
template <class Element>
ChecksumsFichier checksums(const Element& element, const QStringList& algos, const std::atomic<bool>* stop) {
  QList<platform::HashKind> digests;
  for (const QString& a : algos) digests << *AlgosHash::digest(AlgosHash::connu(a));
  const platform::FileHashes h = platform::hashFileMany(digests, element, stop);
  ChecksumsFichier out;
  out.statut = h.status;
  if (h.ok()) out.hex = h.hex;
  return out;
}
}  // namespace

ChecksumsFichier checksumsFichier(const QString& fichier, const QStringList& algos, const std::atomic<bool>* stop) {
  return checksums(fichier, algos, stop);
}

ChecksumsFichier checksumsFichier(const platform::PlacedItem& element, const QStringList& algos,
                                  const std::atomic<bool>* stop) {
  return checksums(element, algos, stop);
}

QString FichPkgInfo_Hash(const QString& fichier, bool, const QString& algo, const std::atomic<bool>* stop) {
  const ChecksumsFichier c = checksumsFichier(fichier, {algo}, stop);
  return c.ok() ? c.hex.first() : QString();
}

}  // namespace ElementOps
