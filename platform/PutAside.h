#pragma once
// The one way an item leaves a name a user may know to be removed (a chosen
// item, a dead run's claim, a claim of ours a move gives up): the caller has
// moved it to a private name of ours in the same folder (PrivateMoves.h,
// moveAsideAt: never replacing); there it is looked at afresh (a name just
// made: no cache answers for it) and must pass the caller's proof; only then
// is it removed, by that private name, which no other program knows.
// Whatever fails the proof, or will not go, goes back under its name, never
// replacing, by the caller's way back (the one put-back, putBackAt); what
// cannot go back, or a second name of it the put-back could not unlink,
// stays under the private name, for the caller to say where (AsideEnd::left).
//
// The proof: bool(const struct stat& aside), true when the item aside (its
// lstat there) is the one to remove. The way back: int(const struct stat*
// aside, QByteArray* left), 0 or errno, given the item's lstat (null when it
// could not be looked at) and where to name the private name when anything
// stays under it (PrivateMoves.h, putBackUnder). Both are called in the
// step, never kept: a removal runs this for every row, so they are taken as
// they are.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>

#include "platform/Looks.h"

namespace platform {

// How a step ended.
struct AsideEnd {
  int err = 0;      // 0 done; else why not (ESTALE: the proof failed)
  int backErr = 0;  // when not done: 0 it went back under its name, else why not (it stays aside)
  // The private name when anything stays under it: the item (backErr), or a
  // second name of the item gone back whose unlink was refused.
  QByteArray left;
  bool leftAside() const { return err != 0 && backErr != 0; }  // the item itself
};

// The item under `aside` not removed goes back, by `back`.
template <class Back>
void goBack(AsideEnd& end, const Back& back, const QByteArray& aside, const struct stat* st) {
  end.backErr = back(st, &end.left);
  if (end.backErr != 0) end.left = aside;
}

// What stands under `aside` in `dir`, against `proof`; its lstat in *st. Not
// proven, it goes back. (Gone from the private name: ENOENT, nothing to put
// back.)
template <class Proof, class Back>
AsideEnd checkAsideAt(int dir, const QByteArray& aside, const Proof& proof, const Back& back,
                      struct stat* st = nullptr) {
  AsideEnd end;
  struct stat look;
  if (const int err = lookAt(dir, aside, &look)) {
    end.err = err;
    if (err != ENOENT) goBack(end, back, aside, nullptr);
    return end;
  }
  if (st) *st = look;
  if (proof(look)) return end;
  end.err = ESTALE;
  goBack(end, back, aside, &look);
  return end;
}

// The item checked under `aside` removed by that name (`folder`: an empty
// folder). Refused, it goes back.
template <class Back>
AsideEnd removeAsideAt(int dir, const QByteArray& aside, bool folder, const Back& back) {
  AsideEnd end;
  if (::unlinkat(dir, aside.constData(), folder ? AT_REMOVEDIR : 0) == 0) return end;
  end.err = errno;
  struct stat look;
  if (lookAt(dir, aside, &look) != 0) {
    if (errno != ENOENT) goBack(end, back, aside, nullptr);
    return end;
  }
  goBack(end, back, aside, &look);
  return end;
}

// Both at once.
template <class Proof, class Back>
AsideEnd removeProvenAsideAt(int dir, const QByteArray& aside, const Proof& proof, const Back& back) {
  struct stat st;
  const AsideEnd checked = checkAsideAt(dir, aside, proof, back, &st);
  return checked.err != 0 ? checked : removeAsideAt(dir, aside, S_ISDIR(st.st_mode), back);
}

}  // namespace platform
