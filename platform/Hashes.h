#pragma once
// Checksums as lowercase hexadecimal text (CRC32: 8 digits, big-endian).
// Digests come from libcrypto, CRC32 from zlib. Only regular files are read
// (a link leads to its target, as checksum tools do); a pipe, a device or a
// folder is a failure, found before any read, so nothing ever waits on it.
// Files are read in chunks, never whole, and one read feeds every digest
// asked for: while a chunk is digested the next one is read. A checksum is
// given only for one state of the file: when the read took exactly the size
// seen at the start, and the size and change time are the same at the end.

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>

namespace platform {

enum class HashKind { Crc32, Md5, Sha1, Sha256, Sha512, Sha3_256, Sha3_512 };

QString hashBytes(HashKind kind, const QByteArray& data);

struct FileHashes {
  enum class Status { Ok, Failed, Stopped };
  Status status = Status::Failed;
  int error = 0;     // errno of a failure (EINVAL: not a regular file; ESTALE: changed while read)
  QList<QString> hex;  // Ok: one checksum per kind asked, in the order asked
  bool ok() const { return status == Status::Ok; }
};

class PlacedItem;
// The checksums of one file, all from a single read: an item of the main
// list or one picked, reached as it was added or picked (a link item: the
// file it leads to, the link still the one found). A kind asked twice is
// computed once. `stop` is checked between chunks.
FileHashes hashFileMany(const QList<HashKind>& kinds, const PlacedItem& item, const std::atomic<bool>* stop = nullptr);

}  // namespace platform
