#pragma once
// Small shared pieces of the POSIX calls of platform/ (internal).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <sys/stat.h>

namespace platform::posix {
// Sets *error (when given) to the system's text for err, prefixed by what.
void setError(QString* error, int err, const QString& what = {});
// Bytes of an item's path for the system calls, without trailing "/": with
// one, the kernel follows a final symbolic link even where lstat is asked.
QByteArray itemPath(const QString& path);
// lstat, as bool.
bool lstatPath(const QByteArray& path, struct stat& st);
QDateTime fromTimespec(qint64 sec, qint64 nsec);
// Writes all of `bytes` at fd (retrying short writes and EINTR); 0 or errno.
int writeAll(int fd, const QByteArray& bytes);
}  // namespace platform::posix
