/*
 * Beeps and tick-based waits built on single-shot timers. Pause starts armWait, which re-arms
 * itself until the ticks have passed and then calls the continuation. BeepNbT gives one beep at
 * once and chains the others through Pause. SystemBeep goes to a test's sound sink when one is
 * installed, otherwise to the beeper set by setBeeper. PlayLimiter is a counter that drains as
 * ticks pass.
 */
#include "util/Sounds.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include "platform/Seams.h"
#include "platform/TickClock.h"

namespace Fncts {
namespace {
// A function-local static that starts empty, so a beep before setBeeper does nothing.
std::function<void()>& beeper() {
  static std::function<void()> b;
  return b;
}

void armWait(qint64 start, quint16 ticks, std::function<void()> then) {
  const qint64 left = start + ticks - TicksNow();
  if (left <= 0) {
    then();
    return;
  }
  // With a scripted clock the ticks do not follow real time: look again soon.
  const int ms = Seams::tickSource() ? 2 : int((left * 1000 + 59) / 60);
  QTimer::singleShot(ms, Qt::PreciseTimer, [start, ticks, then = std::move(then)]() mutable {
    // The wait measures again when the timer fires, so a timer that fires early just arms another
    // one.
    armWait(start, ticks, std::move(then));
  });
}

void beepsLeft(qint16 left) {
  if (left <= 0) return;
  Pause(10, false, [left] {
    SystemBeep();
    beepsLeft(qint16(left - 1));
  });
}
}  // namespace

qint64 TicksNow() {
  return platform::ticks();
}

void setBeeper(std::function<void()> b) { beeper() = std::move(b); }

void SystemBeep() {
  if (auto* sink = Seams::soundSink()) {
    ++sink->beeps;
    return;
  }
  if (beeper()) beeper()();
}

void BeepNbT(qint16 n) {
  if (n < 1) return;
  auto* app = QCoreApplication::instance();
  // From another thread the call is queued to the application's thread, so the timers of its chain
  // belong to that thread's event loop.
  if (app && QThread::currentThread() != app->thread()) {
    QMetaObject::invokeMethod(app, [n] { BeepNbT(n); }, Qt::QueuedConnection);
    return;
  }
  SystemBeep();
  beepsLeft(qint16(n - 1));
}

void Pause(quint16 ticks, bool, std::function<void()> then) {
  if (!then) then = [] {};
  armWait(TicksNow(), ticks, std::move(then));
}

bool PlayLimiter::accepte(qint64 now) {
  // Each full 12 ticks since the last accepted sound takes one off the count: a count of 50, 25
  // ticks later, becomes 48, so the sound is accepted again.
  const qint64 periods = std::max<qint64>(0, (now - tpDerTicks_) / 12);
  iNbrSon_ = int(std::max<qint64>(0, iNbrSon_ - periods));
  if (iNbrSon_ >= 50) return false;
  tpDerTicks_ = now;
  ++iNbrSon_;
  return true;
}

// Moving the last time 120 ticks ahead holds the draining off for ten periods.
void PlayLimiter::echec(qint64) { tpDerTicks_ += 120; }

}  // namespace Fncts
