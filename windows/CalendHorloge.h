#pragma once
// The chooser's live clock ticks once a second, realigned on whole seconds:
// a tick that lands late shortens the next period, so the shown seconds
// follow the clock.

#include <QtGlobal>

namespace CalendHorloge {

inline constexpr int PeriodeNormale = 1000;  // ms

struct Periode {
  int ms = PeriodeNormale;  // the timer's next period, never below 1 ms
  bool relancer = false;    // restart the timer so the period counts from now
};

// After a tick: `fractionNs` is the current time's fraction of a second in
// nanoseconds. Within 10 ms after a whole second the tick is on time (the
// period goes back to 1000 ms); later, the next tick waits for the next whole
// second. A fraction that rounds to 1000 ms is the next whole second: on time.
Periode periodeSuivante(int periodeActuelle, qint64 fractionNs);

}  // namespace CalendHorloge
