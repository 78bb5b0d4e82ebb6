#include "elementops/ChecksumFichier.h"

#include "util/AlgosHash.h"

namespace ElementOps {

ChecksumsFichier checksumsFichier(const QString& fichier, const QStringList& algos, const std::atomic<bool>* stop) {
  QList<platform::HashKind> digests;
  for (const QString& a : algos) digests << *AlgosHash::digest(AlgosHash::connu(a));
  const platform::FileHashes h = platform::hashFileMany(digests, fichier, stop);
  ChecksumsFichier out;
  out.statut = h.status;
  if (h.ok()) out.hex = h.hex;
  return out;
}

QString FichPkgInfo_Hash(const QString& fichier, bool, const QString& algo, const std::atomic<bool>* stop) {
  const ChecksumsFichier c = checksumsFichier(fichier, {algo}, stop);
  return c.ok() ? c.hex.first() : QString();
}

}  // namespace ElementOps
