#pragma once
// The accounts of the system, for the owner and group lists of the
// batch-permissions window: every user and group that the user and group
// databases give (getpwent/getgrent, so network sources count as well as
// /etc/passwd), and the uid range of regular login accounts.

#include <QString>
#include <utility>

#include "platform/Seams.h"

namespace platform {

// The account-source seam wins. Names are taken as the databases hold them,
// in their order, repeats included, as bytes (see NameCodec.h).
Seams::SystemAccounts systemAccounts();

// UID_MIN and UID_MAX of a login.defs file (decimal, octal or hexadecimal, as
// login itself reads them; the last setting wins); 1000 and 60000 for a value
// that the file does not set or that cannot be read. Only a regular file is
// read (a pipe or a device there is no file).
std::pair<qint64, qint64> loginUidRange(const QString& file = QStringLiteral("/etc/login.defs"));

}  // namespace platform
