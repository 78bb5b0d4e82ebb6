#include "platform/Accounts.h"

#include <grp.h>
#include <pwd.h>

#include <QFile>
#include <QMutex>
#include <QRegularExpression>

namespace platform {

std::pair<qint64, qint64> loginUidRange(const QString& file) {
  qint64 uidMin = 1000, uidMax = 60000;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {uidMin, uidMax};
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  while (!f.atEnd()) {
    const QString line = QString::fromLocal8Bit(f.readLine()).trimmed();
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
  ::setpwent();
  while (const struct passwd* pw = ::getpwent())
    accounts.users.append({QString::fromLocal8Bit(pw->pw_name), qint64(pw->pw_uid)});
  ::endpwent();
  ::setgrent();
  while (const struct group* gr = ::getgrent()) accounts.groups.append(QString::fromLocal8Bit(gr->gr_name));
  ::endgrent();
  return accounts;
}

}  // namespace platform
