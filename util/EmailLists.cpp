/*
 * Normalises, rewrites and checks comma-separated e-mail lists. VrifLabelEmail purges the text and
 * then rewrites each entry on its own. ValidEmails first normalises the separators with
 * SepEmailsVirg, then checks the entry count and each address against fixed character sets.
 */
#include "util/EmailLists.h"

#include <QStringList>

#include "util/TextPurge.h"

namespace Fncts {

QString SepEmailsVirg(const QString& text, bool dropEmpty, bool spaced) {
  QString t = text;
  while (t.contains(QLatin1String("  "))) t.replace(QLatin1String("  "), QLatin1String(" "));
  if (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
  if (t.endsWith(QLatin1Char(' '))) t.chop(1);
  // " , " goes first so that both blanks go in one step; the two forms after it catch blanks on
  // one side only.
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
  // One blank at each end is remembered and put back, so joining the entries keeps the spacing
  // around the commas.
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
  // One opening quote and the blanks after it are removed, then one closing quote and the blanks
  // before it.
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
  // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled.
  // The label `Ann "Bo"` loses its closing quote and becomes `"Ann \"Bo" <address>`.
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

namespace {
bool allIn(const QString& part, QLatin1String allowed) {
  for (const QChar c : part)
    if (!QString(allowed).contains(c.toLower())) return false;
  return true;
}

bool validAddress(const QString& e) {
  if (e.size() < 5 || e.count(QLatin1Char('@')) != 1) return false;
  const qsizetype at = e.indexOf(QLatin1Char('@'));
  if (at == 0) return false;
  const qsizetype lastDot = e.lastIndexOf(QLatin1Char('.'));
  // The last dot must come after the '@' and must not be the last character.
  if (lastDot < at || lastDot == e.size() - 1) return false;
  if (e[at - 1] == QLatin1Char('.') || (at + 1 < e.size() && e[at + 1] == QLatin1Char('.')))
    return false;
  if (e.contains(QLatin1String(".."))) return false;
  const QString local = e.left(at), domain = e.mid(at + 1);
  if (local.size() > 64 || domain.size() > 255) return false;
  return allIn(local, QLatin1String("0123456789abcdefghijklmnopqrstuvwxyz-._+!#$%&'*/=?^`{|}~")) &&
         allIn(domain, QLatin1String("0123456789abcdefghijklmnopqrstuvwxyz-."));
}
}  // namespace

bool ValidEmails(const QString& list, qint16 expected) {
  const QString norm = SepEmailsVirg(list, expected == 0, false);
  const QStringList entries = norm.split(QLatin1Char(','));
  if (expected == 0) {
    // Splitting an empty string still yields one entry, so the empty list is caught on the
    // normalised text instead.
    if (norm.isEmpty()) return false;
  } else if (entries.size() != expected) {
    return false;
  }
  for (const QString& e : entries)
    if (!validAddress(e)) return false;
  return true;
}

}  // namespace Fncts
