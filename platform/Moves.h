#pragma once
// A move, never replacing: renameat2(RENAME_NOREPLACE), and where its
// flags are refused the ways around (FsWays.h): a folder over a claim
// (Claims.h), a file by the steps below.
//
// A file's old name leaves first, for a private name (PrivateMoves.h): a
// rename takes the item whole whatever the file system does with its
// numbers, and a save that lands under the old name afterwards stands
// there, beside it, never taken for it. Under the private name, looked at
// afresh (no cache answers for a name just made), it is checked to be the
// item seen (where names own their numbers, also by what the file system
// keeps of the item: kind, mode, size, owner, time); then it is linked
// under its new name (linkat refuses a name taken), so the new name holds
// what left the old name: no look has to tell that. Then the private name
// goes, or waits for the next move of a run in its folder (WaitingAside.h).
// A file that cannot be linked moves over a claim (Claims.h). Anything that
// fails a check goes back under its old name (PrivateMoves.h, putBackAt).

#include <QByteArray>

#include "platform/Moved.h"

namespace platform {

// `from` of fromDir moved to `to` of toDir (one file system), never
// replacing. 0 when done, else errno: EEXIST something holds `to` (whatever
// it is: a rename never removes what it finds), ESTALE another program
// changed the names meanwhile and the item did not move, or the refusal of
// the step that failed (then the item stands under `from`, or under a
// private name named in `left`). Another program's item put under the old
// name once the item has left stays there. A way around with another move of
// its own to make (a put-back) makes it by a step of its own: nothing here
// calls itself again.
int moveNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to,
                    MovedKind kind = MovedKind::Unknown, Moved* moved = nullptr);

// The same for an item of ours standing under a private name (a temporary,
// an item put aside): that name, known to no other program, is unlinked by
// name once the new name holds the item.
int movePrivateNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to,
                           MovedKind kind = MovedKind::Unknown, Moved* moved = nullptr);

namespace detail {
// Tests: the way around, taken whatever the file system gives. 0 or errno, as above.
int moveByWayAroundAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved* moved = nullptr);
}  // namespace detail

}  // namespace platform
