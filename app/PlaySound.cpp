#include "app/PlaySound.h"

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

// Runs `then` once, when `s` stops playing, or after a safety delay should
// the audio back end never report the end. `owned` (a copy) is freed then.
void whenEnded(platform::Sound* s, std::function<void()> then, platform::Sound* owned = nullptr) {
  struct State {
    bool done = false;
    QMetaObject::Connection conn;
    std::function<void()> then;
    platform::Sound* owned = nullptr;
  };
  auto st = std::make_shared<State>();
  st->then = std::move(then);
  st->owned = owned;
  auto finish = [st] {
    if (st->done) return;
    st->done = true;
    QObject::disconnect(st->conn);
    if (st->owned) st->owned->deleteLater();
    if (auto t = std::move(st->then)) t();
  };
  st->conn = QObject::connect(s, &platform::Sound::playingChanged, s, [s, finish] {
    if (!s->isPlaying()) finish();
  });
  QTimer::singleShot(5000, s, finish);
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
    platform::Sound* copy = s->clone().release();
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
