/*
 * Formats dates as the system locale's short date and short time, with seconds added to the time
 * when the locale leaves them out. The format is built once and shared by both entry points.
 */
#include "mainwindow/engine/TexteDate.h"

#include <QLocale>
#include <QTimeZone>

namespace {
QString formatAvecSecondes() {
  const QLocale loc;
  QString t = loc.timeFormat(QLocale::ShortFormat);
  if (!t.contains(QLatin1String("ss"))) {
    const qsizetype at = t.indexOf(QLatin1String("mm"));
    // Seconds go right after the minutes, so "h:mm AP" becomes "h:mm:ss AP".
    if (at >= 0) t.insert(at + 2, QLatin1String(":ss"));
    else t += QLatin1String(":ss");
  }
  return loc.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + t;
}

const QString& format() {
  // The locale does not change while the program runs.
  static const QString f = formatAvecSecondes();
  return f;
}
}  // namespace

QString TexteDate(const QDateTime& d) { return QLocale().toString(d.toLocalTime(), format()); }

QString TexteDateSec(qint64 s) {
  return QLocale().toString(QDateTime::fromSecsSinceEpoch(s), format());
}
