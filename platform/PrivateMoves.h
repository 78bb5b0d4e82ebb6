#pragma once
// Moves to a private name and back. A private name (TemporaryNames.h) is
// known to no other program, unless it watches the folder: a move to one
// never replaces (renameat2's RENAME_NOREPLACE, or where it is refused a
// look that the name is free, then a plain rename), and a name found taken
// is followed by another. A put-back never replaces either, and is one step
// that starts no other move (putBackAt). Whatever had to stay under a
// private name is named to the caller.

#include <sys/stat.h>

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

#include "platform/ItemIdentity.h"
#include "platform/Moved.h"

namespace platform {

// `name` of the folder moved aside under a new private name of `kind`
// (TemporaryNames.h) in the same folder, never replacing; a name found taken
// is followed by another, `tries` at most. `onFs`: the item's identity, for
// what its file system is known to give (unknown: asked). `beforeTry` is
// called with each name just before it is tried. 0 and the name in *aside,
// or errno. What stands under `name` is moved whatever it is: the caller
// checks it there.
int moveAsideAt(int folderFd, const QByteArray& name, QByteArrayView kind, QByteArray* aside,
                const ItemIdentity& onFs = {}, int tries = 20,
                const std::function<void(const QByteArray&)>& beforeTry = {});

// The same under a private name beside `besideOf` (TemporaryNames.h,
// besideName), of `kind`: an item a kill leaves there stands beside that
// name, where the user finds it.
int moveBesideAt(int folderFd, const QByteArray& name, const QByteArray& besideOf, QByteArrayView kind,
                 QByteArray* aside, const ItemIdentity& onFs = {}, int tries = 20);

// What stands under our private name `aside` goes back under `name` of the
// same folder, never replacing, by a step of its own that starts no other
// move (no claim): renameat2(RENAME_NOREPLACE), unless the file system of
// `onFs` is known to refuse its flags; there a file (`kind` not a folder)
// by a link, which refuses a taken name, then the private name's unlink; a
// folder, or a file that cannot be linked, after a look that the name is
// free (a plain rename replaces only an empty folder). 0, or errno and the
// item stays under `aside`. `*left` (when given) is `aside` whenever
// anything stays there, the item or a second name of it whose unlink was
// refused; empty otherwise.
int putBackAt(int dir, const QByteArray& aside, const QByteArray& name, MovedKind kind, const ItemIdentity& onFs,
              QByteArray* left = nullptr);

// putBackAt as the way back (PutAside.h) of an item put aside under `aside`
// from `name`, in the folder `folderFd` (`st`: its lstat there, or null). It
// holds the names by reference, for the step at hand.
struct PutBackUnder {
  int folderFd;
  const QByteArray& aside;
  const QByteArray& name;
  int operator()(const struct stat* st, QByteArray* left) const;
};
inline PutBackUnder putBackUnder(int folderFd, const QByteArray& aside, const QByteArray& name) {
  return {folderFd, aside, name};
}

namespace ways {

// Where a way around had to leave an item under a name the user did not give.
inline void leave(Moved& m, int dir, const QByteArray& name) { m.left.push_back({dir, name}); }

}  // namespace ways

}  // namespace platform
