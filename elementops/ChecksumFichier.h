#pragma once
// The checksums of one file by the program's algorithm names. Every checksum
// of the program comes from here. The file is read once in chunks, whatever
// the number of names; only a regular file gives a checksum (a link gives its
// target's), and a file that cannot be opened or read gives none: never the
// checksum of the bytes read so far, nor that of an empty file.

#include <QString>
#include <QStringList>
#include <atomic>

#include "platform/Hashes.h"

namespace platform {
class PlacedItem;
}

namespace ElementOps {

struct ChecksumsFichier {
  platform::FileHashes::Status statut = platform::FileHashes::Status::Failed;
  QStringList hex;  // one checksum (lower-case hex) per name asked, in order; empty unless read whole
  bool ok() const { return statut == platform::FileHashes::Status::Ok; }
};

// Unknown names count as "SHA-256" (see AlgosHash::connu: the caller maps
// them first, so that it can beep and name the digest really made).
// The element is reached as it was added or picked (a link: the file it leads to).
ChecksumsFichier checksumsFichier(const platform::PlacedItem& element, const QStringList& algos,
                                  const std::atomic<bool>* stop = nullptr);

}  // namespace ElementOps
