#include "app/AppTextes.h"

QString AppTextes::texte(const char* /*name*/, const char* fallback) {
  QString t = QString::fromUtf8(fallback);
  if (t.startsWith(QChar(0x2021))) t.remove(0, 1);
  return t;
}
