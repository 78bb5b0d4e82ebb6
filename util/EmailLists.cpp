#include "util/EmailLists.h"

#include <QStringList>

#include "util/TextPurge.h"

namespace Fncts {

QString SepEmailsVirg(const QString& text, bool dropEmpty, bool spaced) {
  QString t = text;
  while (t.contains(QLatin1String("  "))) t.replace(QLatin1String("  "), QLatin1String(" "));
  if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
  if (t.endsWith(QLatin1Char(' '))) t.chop(1);
  t.replace(QLatin1String(" , "), QLatin1String(","));
  t.replace(QLatin1String(" ,"), QLatin1String(","));
  t.replace(QLatin1String(", "), QLatin1String(","));
  if (dropEmpty) {
    while (t.contains(QLatin1String(",,"))) t.replace(QLatin1String(",,"), QLatin1String(","));
    if (t.startsWith(QLatin1Char(','))) t.remove(0, 1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
  }
  if (spaced) t.replace(QLatin1String(","), QLatin1String(" , "));
  return t;
}

namespace {
QString rewriteEntry(const QString& entry, bool addressesOnly) {
  const QString lead = entry.startsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString();
  const QString trail = entry.endsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString();
  const QString e = entry.trimmed();
  const qsizetype lt = e.indexOf(QLatin1Char('<'));
  const qsizetype gt = e.indexOf(QLatin1Char('>'));
  if (lt < 0 && gt < 0) return entry;
  const QString bad = lead + QLatin1Char('#') + trail;
  if (lt < 0) return bad;
  const bool wellFormed = gt > lt && gt == e.size() - 1 && e.indexOf(QLatin1Char('<'), lt + 1) < 0;
  if (!wellFormed) return bad;
  const QString address = e.mid(lt + 1, gt - lt - 1);
  if (lt == 0 || addressesOnly) return lead + address + trail;
  QString label = e.left(lt).trimmed();
  if (label.startsWith(QLatin1Char('"'))) {
    label.remove(0, 1);
    qsizetype k = 0;
    while (k < label.size() && label[k].isSpace()) ++k;
    label.remove(0, k);
  }
  if (label.endsWith(QLatin1Char('"'))) {
    label.chop(1);
    while (!label.isEmpty() && label.back().isSpace()) label.chop(1);
  }
  label.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  label.replace(QLatin1String("\""), QLatin1String("\\\""));
  return lead + QLatin1Char('"') + label + QLatin1String("\" <") + address + QLatin1Char('>') +
         trail;
}
}  // namespace

QString VrifLabelEmail(const QString& text, bool addressesOnly) {
  const QString cleaned = PurgeTexte(text, 0, QString(), QStringLiteral(" "), true, true);
  QStringList entries = cleaned.split(QLatin1Char(','));
  for (QString& entry : entries) entry = rewriteEntry(entry, addressesOnly);
  return entries.join(QLatin1Char(','));
}

}  // namespace Fncts
