#include "engine/TexteDate.h"

#include <QLocale>
#include <time.h>

#include <algorithm>
#include <limits>

namespace {
struct Format {
  QLocale locale;
  QString date;
  QString heure;
  bool heureSimple = false;  // "HH:mm:ss": written by hand, much quicker
  Format() {
    date = locale.dateFormat(QLocale::ShortFormat);
    heure = locale.timeFormat(QLocale::ShortFormat);
    if (!heure.contains(QLatin1String("ss"))) {
      const qsizetype at = heure.indexOf(QLatin1String("mm"));
      if (at >= 0) heure.insert(at + 2, QLatin1String(":ss"));
      else heure += QLatin1String(":ss");
    }
    heureSimple = heure == QLatin1String("HH:mm:ss") || heure == QLatin1String("hh:mm:ss");
  }
};

const Format& format() {
  // The locale does not change while the program runs.
  static const Format f;
  return f;
}

QString assembler(const QDate& d, const QTime& t) {
  const Format& f = format();
  // Rows of one folder often share a day: keep the last day's text.
  thread_local qint64 dernierJour = std::numeric_limits<qint64>::min();
  thread_local QString dernierTexte;
  if (d.toJulianDay() != dernierJour) {
    dernierJour = d.toJulianDay();
    dernierTexte = f.locale.toString(d, f.date);
  }
  if (!f.heureSimple) return dernierTexte + QLatin1Char(' ') + f.locale.toString(t, f.heure);
  // "day HH:mm:ss" written in place: one allocation per date, as every row has one.
  const qsizetype n = dernierTexte.size();
  QString texte(n + 9, Qt::Uninitialized);
  QChar* p = std::copy_n(dernierTexte.constData(), n, texte.data());
  const int champs[3] = {t.hour(), t.minute(), t.second()};
  for (int i = 0; i < 3; ++i) {
    *p++ = i == 0 ? u' ' : u':';
    *p++ = QChar(char16_t(u'0' + champs[i] / 10));
    *p++ = QChar(char16_t(u'0' + champs[i] % 10));
  }
  return texte;
}
}  // namespace

QString TexteDate(const QDateTime& d) {
  const QDateTime l = d.toLocalTime();
  return assembler(l.date(), l.time());
}

QString TexteDateSec(qint64 s) {
  // Items written together share their second: the same text, shared, not made again.
  thread_local qint64 derniere = std::numeric_limits<qint64>::min();
  thread_local QString dernierTexte;
  if (s == derniere) return dernierTexte;
  const time_t tt = time_t(s);
  struct tm tmv;
  if (qint64(tt) != s || !::localtime_r(&tt, &tmv)) return TexteDate(QDateTime::fromSecsSinceEpoch(s));
  derniere = s;
  dernierTexte = assembler(QDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday),
                           QTime(tmv.tm_hour, tmv.tm_min, qMin(tmv.tm_sec, 59)));
  return dernierTexte;
}
