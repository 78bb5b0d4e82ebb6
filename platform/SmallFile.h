#pragma once
// Reading a small file the program keeps beside the user's files (a
// checksum file): only a regular file under that very name is read, never
// through a link, and a pipe or a device is refused before any read.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The first maxBytes bytes of the file (all of it when smaller); nullopt
// with *error set (ELOOP: a link, EINVAL: not a regular file) when it
// cannot be read.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, int* error = nullptr);

}  // namespace platform
