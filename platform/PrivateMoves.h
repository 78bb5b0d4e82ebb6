#pragma once
// Moves to a private name and back. A private name (TemporaryNames.h) is
// known to no other program, unless it watches the folder: a move to one
// never replaces (renameat2's RENAME_NOREPLACE, or where it is refused a
// look that the name is free, then a plain rename), and a name found taken
// is followed by another. A put-back never replaces either: a file by a
// link and the private name's unlink, a folder or a file that cannot be
// linked after a look that its name is free. Whatever had to stay under a
// private name is named to the caller (Moved::left). Internal to platform/
// (the ways of FsWays.h).

#include <QByteArray>

#include "platform/FsWays.h"

namespace platform::ways {

// Where a way around had to leave an item under a name the user did not give.
inline void leave(Moved& m, int dir, const QByteArray& name) { m.left.push_back({dir, name}); }

// What stands under our private name `aside` goes back under `name` of the
// same folder, never replacing: a step of its own, made where renameat2's
// flags were just refused, which makes no other move. A file by a link
// (which refuses a taken name) and the private name's unlink (where that
// fails it stands under both, and the private name is said); a folder, or a
// file that cannot be linked, after a look that the name is free (the window
// of the table). 0, or errno and it stays under `aside`.
int putBackPrivate(int dir, const QByteArray& aside, const QByteArray& name, MovedKind kind, Moved& m);

}  // namespace platform::ways
