#include "app/PlaySound.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/Seams.h"

#include "platform/Sound.h"
#include "util/Sounds.h"

namespace Fncts {
namespace {

PlayLimiter& limiter() {
  static PlayLimiter l;
  return l;
}

// Extra time over a sound's own length before its end is taken as come.
constexpr int kMargeFinMs = 500;

// Runs `then` once, when `s` stops playing, or once the sound's own length
// (and a margin) has passed should the audio back end never report the end.
// `owned` (a copy) is freed then. The delay's timer is a child of `s`: what
// waits ends with the sound.
void whenEnded(platform::Sound* s, std::function<void()> then, platform::Sound* owned = nullptr) {
  struct State {
    bool done = false;
    QMetaObject::Connection conn;
    std::function<void()> then;
    platform::Sound* owned = nullptr;
    QPointer<QTimer> guard;
  };
  auto st = std::make_shared<State>();
  st->then = std::move(then);
  st->owned = owned;
  st->guard = new QTimer(s);
  auto finish = [st] {
    if (st->done) return;
    st->done = true;
    QObject::disconnect(st->conn);
    if (st->guard) st->guard->deleteLater();
    if (st->owned) st->owned->deleteLater();
    if (auto t = std::move(st->then)) t();
  };
  st->conn = QObject::connect(s, &platform::Sound::playingChanged, s, [s, finish] {
    if (!s->isPlaying()) finish();
  });
  st->guard->setSingleShot(true);
  QObject::connect(st->guard, &QTimer::timeout, s, finish);
  st->guard->start(s->durationMs() + kMargeFinMs);
}

}  // namespace

void PlayT(const QString& sound, bool wait, std::function<void()> then) {
  if (!then) then = [] {};
  if (!limiter().accepte(TicksNow()) || sound.isEmpty()) {
    then();
    return;
  }
  platform::Sound* s = platform::Sound::named(sound);
  if (!s) {
    then();
    return;
  }
  if (s->isPlaying()) {
    platform::Sound* copy = s->clone();
    if (!copy || !copy->play()) {
      delete copy;
      limiter().echec(TicksNow());
      then();
      return;
    }
    whenEnded(copy, wait ? then : std::function<void()>(), copy);
    if (!wait) then();
    return;
  }
  if (!s->play()) {
    limiter().echec(TicksNow());
    then();
    return;
  }
  if (wait && !Seams::soundSink()) {  // a recorded sound never plays
    whenEnded(s, then);
    return;
  }
  then();
}

}  // namespace Fncts
