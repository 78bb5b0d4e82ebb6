#include "platform/Accounts.h"

#include <grp.h>
#include <pwd.h>

#include <QMutex>
#include <QRegularExpression>

#include "platform/NameCodec.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {
// login.defs is a few kilobytes; anything past this is not one.
constexpr qint64 kLoginDefsMax = 1 << 20;
}  // namespace

std::pair<qint64, qint64> loginUidRange(const QString& file) {
  qint64 uidMin = 1000, uidMax = 60000;
  // Only a regular file is read: a pipe or a device there never blocks us.
  const RegularFileRead read = readRegularFile(file, kLoginDefsMax);
  if (read.status != RegularFileRead::Status::Read) return {uidMin, uidMax};
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  for (const QByteArray& raw : read.bytes.split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList words = line.split(blanks);
    if (words.size() < 2 || (words[0] != u"UID_MIN" && words[0] != u"UID_MAX")) continue;
    QString value = words[1];
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) value = value.mid(1, value.size() - 2);
    bool ok = false;
    const qint64 n = value.toLongLong(&ok, 0);
    if (!ok || n < 0) continue;
    (words[0] == u"UID_MIN" ? uidMin : uidMax) = n;
  }
  return {uidMin, uidMax};
}

Seams::SystemAccounts systemAccounts() {
  if (const auto& source = Seams::accountSource()) return source();
  Seams::SystemAccounts accounts;
  std::tie(accounts.uidMin, accounts.uidMax) = loginUidRange();
  // getpwent and getgrent keep one cursor for the whole process.
  static QMutex cursor;
  const QMutexLocker lock(&cursor);
  // Names are bytes: decoded so that they come back as the same bytes.
  ::setpwent();
  while (const struct passwd* pw = ::getpwent())
    accounts.users.append({decodeName(QByteArray(pw->pw_name)), qint64(pw->pw_uid)});
  ::endpwent();
  ::setgrent();
  while (const struct group* gr = ::getgrent())
    accounts.groups.append({decodeName(QByteArray(gr->gr_name)), qint64(gr->gr_gid)});
  ::endgrent();
  return accounts;
}

}  // namespace platform
