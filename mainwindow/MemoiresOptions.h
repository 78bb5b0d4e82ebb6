#pragma once
// The main window's remembered option values: the last valid texts and
// numbers of the option fields, the chosen date and the reset mode. The
// preferences read and write them; the options value is made from them.

#include <QDateTime>
#include <QString>

struct MemoiresOptions {
  QString MemTextArech;
  QString MemTextArempl;
  QString MemTextAjExt;
  qint8 MtPSfix = 0;
  qint32 AjPSfix = 0;
  qint32 AjSec = 0;
  QDateTime DateModifFich;
  qint16 MemButResReg = 0;  // reset mode: 0 on demand, 1 at quit, 2 after processing
};
