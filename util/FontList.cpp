/*
 * Builds and reads the font list. Each entry is one mark character followed by a font name, and a
 * "System" entry leads the list. ClasserFont chooses a mark by comparing measured text widths, and
 * ConstruireListeFonts groups the installed fonts by mark. TexteCacheFonts and
 * ListeFontsDepuisTexte write and read the cached text.
 */
#include "util/FontList.h"

namespace Fncts {

QStringList TaillesFonts() {
  return {"0", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
}

QStringList HautsFonts() { return {"0", "+1", "+2", "+3", "+4", "+5", "+6"}; }

QString NormaliserTexteCacheFonts(const QString& fileText) {
  QString t = fileText;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  t.remove(QLatin1Char('\t'));
  return t;
}

QStringList ListeFontsDepuisTexte(const QString& normalisedText) {
  QStringList list = normalisedText.split(QLatin1Char('\n'));
  // An entry shorter than two characters has no name after its mark; this also removes the empty
  // entry left by the final '\n'.
  list.removeIf([](const QString& e) { return e.size() < 2; });
  if (list.isEmpty()) return {QString(QChar(kMarquePropor)) + QStringLiteral("System")};
  // The first "System" entry found, in this mark order, is moved to the front; the other entries
  // keep their order.
  for (const char16_t mark : {kMarqueMono, kMarqueChifPonct, kMarqueChif, kMarquePropor}) {
    const QString entry = QString(QChar(mark)) + QStringLiteral("System");
    const qsizetype at = list.indexOf(entry);
    if (at < 0) continue;
    if (at > 0) list.move(at, 0);
    return list;
  }
  // When no "System" entry is present, a proportional one is added at the front.
  list.prepend(QString(QChar(kMarquePropor)) + QStringLiteral("System"));
  return list;
}

QString TexteCacheFonts(const QStringList& list) {
  return list.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QChar ClasserFont(const std::function<qreal(const QString&)>& width) {
  const auto same = [&](const char* a, const char* b) {
    return width(QString::fromLatin1(a)) == width(QString::fromLatin1(b));
  };
  // Checked in order: unequal digit widths mean proportional. Equal digits with unequal
  // punctuation give kMarqueChif. Differing letters in either case give kMarqueChifPonct. Equal
  // widths everywhere give mono.
  if (!same("023456789", "111111111")) return QChar(kMarquePropor);
  if (!same("/-;", ".,:")) return QChar(kMarqueChif);
  if (!same("abcempqw", "dfijlstu")) return QChar(kMarqueChifPonct);
  if (!same("ABCEMPQW", "DFIJLSTU")) return QChar(kMarqueChifPonct);
  return QChar(kMarqueMono);
}

QStringList ConstruireListeFonts(const QStringList& installed,
                                 const std::function<QChar(const QString&)>& classer) {
  const QList<QChar> order{QChar(kMarqueMono), QChar(kMarqueChifPonct), QChar(kMarqueChif),
                           QChar(kMarquePropor)};
  QList<QStringList> classes(order.size());
  for (const QString& name : installed) {
    if (name.isEmpty() || name == QLatin1String("System")) continue;
    const qsizetype k = order.indexOf(classer(name));
    // A mark outside the four known ones falls into the last class, proportional.
    classes[k < 0 ? order.size() - 1 : k].append(name);
  }
  // "System" is classed like any other font but always placed first; empty names and the installed
  // "System" are skipped in the loop.
  QStringList list{classer(QStringLiteral("System")) + QStringLiteral("System")};
  for (qsizetype k = 0; k < order.size(); ++k)
    for (const QString& name : classes[k]) list.append(order[k] + name);
  return list;
}

qint16 IndexFont(const QStringList& list, const QString& name, bool last) {
  qint16 found = 0;
  // mid(1) drops the mark. With last, the search starts at 1, past "System", and keeps the last
  // match. The index is capped at 32767 so that it fits a qint16, and 0 is also the not-found
  // result.
  for (qsizetype i = last ? 1 : 0; i < list.size() && i <= 32767; ++i) {
    if (list[i].mid(1).compare(name, Qt::CaseInsensitive) != 0) continue;
    found = qint16(i);
    if (!last) break;
  }
  return found;
}

}  // namespace Fncts
