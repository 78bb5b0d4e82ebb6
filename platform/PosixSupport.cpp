#include "platform/PosixSupport.h"

#include <cstring>

#include "platform/NameCodec.h"

namespace platform::posix {

void setError(QString* error, int err, const QString& what) {
  if (!error) return;
  const QString text = QString::fromLocal8Bit(std::strerror(err));
  *error = what.isEmpty() ? text : what + ": " + text;
}

QString parentOf(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  const qsizetype slash = p.lastIndexOf('/');
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return p.left(slash);
}

QString nameOf(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  if (p == "/") return p;
  return p.mid(p.lastIndexOf('/') + 1);
}

QByteArray itemPath(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return encodeName(p);
}

bool lstatPath(const QByteArray& path, struct stat& st) { return ::lstat(path.constData(), &st) == 0; }

QDateTime fromTimespec(qint64 sec, qint64 nsec) {
  return QDateTime::fromMSecsSinceEpoch(sec * 1000 + nsec / 1000000);
}

}  // namespace platform::posix
