/*
 * Small text conversions for the windows and the preferences; each function works on its arguments
 * alone and keeps no state between calls.
 */
#include "util/TextHelpers.h"

#include <QStringList>
#include <QSysInfo>
#include <limits>

#include "util/DevMessage.h"

namespace Fncts {

qint64 ValeurEntiere(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  bool neg = false;
  // Only one sign is taken: in "--5" the second "-" ends the digits, which gives 0.
  if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
    neg = text.at(i) == QLatin1Char('-');
    ++i;
  }
  qint64 v = 0;
  for (; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
    // Stops before v * 10 + 9 could pass the qint64 maximum, keeping the value read so far;
    // because the test assumes the worst digit, 9, it can stop one digit early.
    if (v > (std::numeric_limits<qint64>::max() - 9) / 10) break;
    v = v * 10 + (ch.unicode() - '0');
  }
  return neg ? -v : v;
}

QString MenuLabEt(const QString& text, bool towardControl, qint16 kind) {
  if (kind < 0 || kind > 3) {
    MsgBoxDev(QStringLiteral("Error !\nPlease contact the authors.\nMenuLabEt, CeTypObj = ") +
              QString::number(kind));
    return text;
  }
  QString t = text;
  // Toward the control, kind is only checked for its range; every kind doubles each "&".
  if (towardControl) return t.replace(QLatin1String("&"), QLatin1String("&&"));
  if (kind == 2) return t;
  // Back from the control, a lone "&" stays: "a&&&b" becomes "a&&b".
  return t.replace(QLatin1String("&&"), QLatin1String("&"));
}

QString TransfTabDrapTxt(qint16 lastIndex, const QString& separator, const QList<bool>& flags) {
  // With flags empty, last is -1 and nothing is written; lastIndex 5 with 3 flags writes 3 fields.
  const qsizetype last = std::min<qsizetype>(lastIndex, flags.size() - 1);
  QString out;
  for (qsizetype i = 0; i <= last; ++i) {
    if (i > 0) out += separator;
    out += flags[i] ? QLatin1String("True") : QLatin1String("False");
  }
  return out;
}

QList<bool> TransfTxtTabDrap(qint16 count, const QString& separator, const QString& text) {
  QList<bool> out;
  if (count < 1) return out;
  // An empty separator reads the whole text as a single field.
  const QStringList fields = separator.isEmpty() ? QStringList{text} : text.split(separator);
  out.reserve(count);
  for (int i = 0; i < count; ++i)
    out.append(i < fields.size() &&
               fields[i].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
  return out;
}

QDateTime MemeDate(const QDateTime& date) {
  // An invalid date gives a default QDateTime, not a copy of the invalid one.
  if (!date.isValid()) return QDateTime();
  QDateTime copy = date;  // a value: no other holder shares its changes
  return copy;
}

QString TypeCompil() {
  // The platform this build runs on, not the one the program was first made for.
  return QStringLiteral("Linux") +
         (QSysInfo::WordSize == 64 ? QStringLiteral(" 64-bit") : QStringLiteral(" 32-bit")) +
         QStringLiteral(" (Vesk") + QStringLiteral("2023r4") + QStringLiteral(")");
}

}  // namespace Fncts
