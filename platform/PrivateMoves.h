#pragma once
// Moves to a private name and back. A private name (TemporaryNames.h) is
// known to no other program, unless it watches the folder: a move to one
// never replaces (renameat2's RENAME_NOREPLACE, or where it is refused a
// look that the name is free, then a plain rename), and a name found taken
// is followed by another. A put-back (putBackAt, FsWays.h) never replaces
// either, and is one step that starts no other move. Whatever had to stay
// under a private name is named to the caller (Moved::left). Internal to
// platform/ (the ways of FsWays.h).

#include <QByteArray>

#include "platform/FsWays.h"

namespace platform::ways {

// Where a way around had to leave an item under a name the user did not give.
inline void leave(Moved& m, int dir, const QByteArray& name) { m.left.push_back({dir, name}); }

}  // namespace platform::ways
