#pragma once
// Reading a whole small file that something else may have put in our way:
// only a regular file is read (a link is followed to it, unless asked not
// to); a pipe, a device or a folder is refused without blocking, and nothing
// beyond a size limit is ever held in memory.

#include <QByteArray>
#include <QString>

namespace platform {

struct RegularFileRead {
  enum class Status { Read, Unreadable, TooLarge };
  Status status = Status::Unreadable;
  QByteArray bytes;  // the whole content when Read, empty otherwise
  QString error;     // the reason when not Read
  int errorCode = 0; // errno when not Read: ELOOP a link (NoFollow), EINVAL not a regular file, EFBIG too large
};

enum class RegularFileLinks { Follow, NoFollow };

// Reads the file at `path` whole; more than `maxBytes` bytes is TooLarge.
RegularFileRead readRegularFile(const QString& path, qint64 maxBytes,
                                RegularFileLinks links = RegularFileLinks::Follow);

}  // namespace platform
