#pragma once
// A date as the list and the date field show it: the user's short date style
// followed by the time with seconds, in the local time zone.

#include <QDateTime>
#include <QString>

QString TexteDate(const QDateTime& d);
QString TexteDateSec(qint64 secsSince1970);
