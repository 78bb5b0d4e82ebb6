#pragma once
// Beeps and waits. Waits are timer continuations: they never block the
// calling thread and never run a nested event loop.

#include <QtGlobal>
#include <functional>

namespace Fncts {

// Ticks of 1/60 s from a monotonic clock (the tick-clock seam wins).
qint64 TicksNow();

// One system beep (counted by the sound sink when a test installs it).
void SystemBeep();
// The interface layer installs the real beep (QApplication::beep).
void setBeeper(std::function<void()> beeper);

// n beeps, 10 ticks apart: the first at once, the others from timers. Below 1:
// nothing. Safe from any thread: the beeps are given on the interface thread.
void BeepNbT(qint16 n);

// Calls `then` once at least `ticks` ticks have passed, from a timer of the
// calling thread's event loop (0 ticks: `then` runs at once, before return).
// eventProcessing is kept for callers' sake and has no effect.
void Pause(quint16 ticks, bool eventProcessing, std::function<void()> then);

// Rate limit of the project sounds: at most 50 sounds in a burst, then one
// more each time 12 ticks have passed since the last accepted one.
class PlayLimiter {
 public:
  bool accepte(qint64 now);  // counts the call when accepted
  void echec(qint64 now);    // a failure: the count stays up for 120 ticks
  int nombre() const { return iNbrSon_; }

 private:
  int iNbrSon_ = 0;
  qint64 tpDerTicks_ = 0;
};

}  // namespace Fncts
