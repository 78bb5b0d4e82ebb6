#pragma once
// The tick counter: 1/60 s from a monotonic clock. The tick-clock seam wins.

#include <QtGlobal>

namespace platform {
qint64 ticks();
}
