/*
 * Maps each algorithm name to its digest kind and hexadecimal digit count through one fixed table,
 * searched linearly by exact name. The table's order is also the order that noms() returns.
 */
#include "util/AlgosHash.h"

namespace AlgosHash {

namespace {
struct Algo {
  const char* nom;
  platform::HashKind digest;
  int chiffres;
};
// The aliases repeat the same HashKind, so a caller that groups by digest computes each digest
// once. The digit count is twice the digest size in bytes: SHA-256 has 32 bytes, so 64 digits.
constexpr Algo kAlgos[] = {
    {"CRC32", platform::HashKind::Crc32, 8},        {"MD5", platform::HashKind::Md5, 32},
    {"SHA1", platform::HashKind::Sha1, 40},         {"SHA-256", platform::HashKind::Sha256, 64},
    {"SHA-512", platform::HashKind::Sha512, 128},   {"SHA2-256", platform::HashKind::Sha256, 64},
    {"SHA2-512", platform::HashKind::Sha512, 128},  {"SHA3-256", platform::HashKind::Sha3_256, 64},
    {"SHA3-512", platform::HashKind::Sha3_512, 128},
};

const Algo* trouver(const QString& nom) {
  for (const Algo& a : kAlgos)
    if (nom == QLatin1String(a.nom)) return &a;
  return nullptr;
}
}  // namespace

const QStringList& noms() {
  // Built on the first call only and then shared; a function-local static is initialised once even
  // if several threads call it.
  static const QStringList liste = [] {
    QStringList l;
    for (const Algo& a : kAlgos) l << QLatin1String(a.nom);
    return l;
  }();
  return liste;
}

std::optional<platform::HashKind> digest(const QString& nom) {
  const Algo* a = trouver(nom);
  if (!a) return std::nullopt;
  return a->digest;
}

// inconnu may be null. The comparison is exact, so "sha-256" in lower case comes back as "SHA-256"
// with *inconnu set to true.
QString connu(const QString& nom, bool* inconnu) {
  const bool absent = trouver(nom) == nullptr;
  if (inconnu) *inconnu = absent;
  return absent ? Defaut : nom;
}

int chiffres(const QString& nom) {
  const Algo* a = trouver(nom);
  return a ? a->chiffres : 0;
}

}  // namespace AlgosHash
