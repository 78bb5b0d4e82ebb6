#pragma once
// A move by a claim, where renameat2's flags are refused: the new name is
// claimed by an empty item of ours (mkdirat for a folder, O_EXCL for a file
// that cannot be linked: both refuse a name taken), recorded first
// (ClaimRecord.h), then the item renamed over it. A plain rename replaces a
// folder only while it is empty, and an item renamed over a file claim
// after its last check is the one window of this way. A claim the move
// gives up goes only proven ours under a private name (PutAside.h); where it
// has to stay it is said and its record kept, for a later run to say it
// again. Internal to platform/ (the ways of FsWays.h).

#include <QByteArray>

#include "platform/Moved.h"

namespace platform::ways {

// `from` of fromDir (a folder) renamed over a claim of `to`. 0 or errno:
// EEXIST another item holds `to` (or another's item was put in our claim).
int moveFolderByClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m);

// The file under our private name `from` renamed over a claim of `to`. 0 or
// errno, as above.
int moveFileOverClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m);

}  // namespace platform::ways
