/*
 * Returns the seam's tick source when set, else elapsed-timer milliseconds times 60/1000: 1000 ms
 * gives 60 ticks.
 */
#include "platform/TickClock.h"

#include <QElapsedTimer>

#include "platform/Seams.h"

namespace platform {
qint64 ticks() {
  if (const auto& source = Seams::tickSource()) return source();
  QElapsedTimer t;
  t.start();
  return t.msecsSinceReference() * 60 / 1000;
}
}  // namespace platform
