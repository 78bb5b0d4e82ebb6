/*
 * Looks a text up by name; when the lookup is null, returns the default minus one leading U+2021
 * mark.
 */
#include "mainwindow/TexteLoc.h"

#include "texts/Localisation.h"

namespace TexteLoc {
QString txt(const char* nom, const QString& defaut) {
  const QString t = Localisation::texte(QString::fromLatin1(nom));
  if (!t.isNull()) return t;
  QString s = defaut;
  if (s.startsWith(QChar(0x2021))) s.remove(0, 1);
  return s;
}
}  // namespace TexteLoc
