#pragma once
// The one way an item leaves a name a user may know to be removed (a chosen
// item, a dead run's claim, a claim of ours a move gives up): the caller has
// moved it to a private name of ours in the same folder (FsWays.h,
// moveAsideAt: never replacing); there it is looked at afresh (a name just
// made: no cache answers for it) and must pass the caller's proof; only then
// is it removed, by that private name, which no other program knows.
// Whatever fails the proof, or will not go, goes back under its name, never
// replacing, by the caller's way back; what cannot go back stays under the
// private name, for the caller to say where.

#include <sys/stat.h>

#include <QByteArray>
#include <functional>

namespace platform {

// True when the item aside (its lstat there) is the one to remove.
using AsideProof = std::function<bool(const struct stat& aside)>;
// What stands aside goes back under its name, never replacing: 0 or errno.
// `aside`: its lstat, or null when it could not be looked at.
using AsideBack = std::function<int(const struct stat* aside)>;

// How a step ended.
struct AsideEnd {
  int err = 0;      // 0 done; else why not (ESTALE: the proof failed)
  int backErr = 0;  // when not done: 0 it went back under its name, else why not (it stays aside)
  bool stays() const { return err != 0 && backErr != 0; }
};

// What stands under `aside` in `dir`, against `proof`; its lstat in *st. Not
// proven, it goes back. (Gone from the private name: ENOENT, nothing to put
// back.)
AsideEnd checkAsideAt(int dir, const QByteArray& aside, const AsideProof& proof, const AsideBack& back,
                      struct stat* st = nullptr);
// The item checked under `aside` removed by that name (`folder`: an empty
// folder). Refused, it goes back.
AsideEnd removeAsideAt(int dir, const QByteArray& aside, bool folder, const AsideBack& back);
// Both at once.
AsideEnd removeProvenAsideAt(int dir, const QByteArray& aside, const AsideProof& proof, const AsideBack& back);

}  // namespace platform
