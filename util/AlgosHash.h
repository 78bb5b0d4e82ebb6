#pragma once
// The checksum algorithms by the names the program shows, stores and offers
// in its preferences. Each name selects its own digest; "SHA-256" and
// "SHA2-256" (and "SHA-512" and "SHA2-512") name one and the same digest,
// which is then computed once.

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Hashes.h"

namespace AlgosHash {

// The name used in place of an unknown one.
inline const QString Defaut = QStringLiteral("SHA-256");

// The nine names, in the order the program compares them: "CRC32", "MD5",
// "SHA1", "SHA-256", "SHA-512", "SHA2-256", "SHA2-512", "SHA3-256", "SHA3-512".
const QStringList& noms();

// The digest of a name (exact spelling, letter case included); nothing for
// an unknown name.
std::optional<platform::HashKind> digest(const QString& nom);

// The name itself when it is one of the nine, else "SHA-256" with *inconnu
// set (a preferences file is read without checking it: the caller beeps
// three times, once per pass, so that every label names the digest made).
QString connu(const QString& nom, bool* inconnu = nullptr);

// Hexadecimal digits of a name's checksum (8 to 128); 0 for an unknown name.
int chiffres(const QString& nom);

}  // namespace AlgosHash
