#pragma once
// Checksums as lowercase hexadecimal text. Files are read in chunks, never whole.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>

namespace platform {

enum class HashKind { Crc32, Md5, Sha1, Sha256, Sha512, Sha3_256, Sha3_512 };

QString hashBytes(HashKind kind, const QByteArray& data);
// nullopt when the file cannot be read, or when *stop became true on the way.
std::optional<QString> hashFile(HashKind kind, const QString& path, const std::atomic<bool>* stop = nullptr);

}  // namespace platform
