#include "mainwindow/TexteLoc.h"

namespace TexteLoc {
QString txt(const char* /*nom*/, const QString& defaut) {
  QString s = defaut;
  if (s.startsWith(QChar(0x2021))) s.remove(0, 1);
  return s;
}
}  // namespace TexteLoc
