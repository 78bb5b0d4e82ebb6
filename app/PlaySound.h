#pragma once
// The four project sounds ("Bip", "Bop", "Whit", "Zoum") with a rate limit.

#include <QString>
#include <functional>

namespace Fncts {

// Plays the named sound at the common volume (platform::Sound). A burst plays
// at most 50 sounds, then one more each time 12 ticks have passed since the
// last accepted one; an empty name plays nothing but counts. A sound that is
// still playing is copied and the copy plays over it. With wait True,
// `then` runs once the sound started has ended (at the latest its length
// after it started); otherwise at once. A call refused, or a sound that cannot
// play (no audio device), runs `then` at once, before returning. Never
// blocks, never reports anything.
void PlayT(const QString& sound, bool wait = false, std::function<void()> then = {});

}  // namespace Fncts
