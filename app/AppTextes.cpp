/*
 * Prefers the localised text; otherwise gives the fallback minus its leading mark.
 */
#include "app/AppTextes.h"

#include "texts/Localisation.h"

QString AppTextes::texte(const char* name, const char* fallback) {
  const QString t = Localisation::texte(name);
  // Null only: an empty translation is still returned.
  if (!t.isNull()) return t;
  QString f = QString::fromUtf8(fallback);
  if (f.startsWith(QChar(0x2021))) f.remove(0, 1);
  return f;
}
