#pragma once
// Moving an item to a name that nothing holds, never replacing what stands
// there, on every file system the user keeps items on. Where the file system
// refuses the flags of renameat2 (EINVAL: NFS, sshfs and other FUSE file
// systems, an ecryptfs home):
//  - a file, a link or any item that is not a folder gets the new name by a
//    hard link (which refuses a name taken), then loses the old one, only
//    while the old name still holds it;
//  - a folder: the new name is claimed by an empty folder of ours (mkdirat
//    refuses a name taken), and the folder renamed over that claim, which a
//    plain rename replaces only while it is an empty folder: an item put in
//    its place with anything inside (or not a folder) makes the rename fail,
//    and the claim is taken back while it is still ours;
//  - where hard links are refused too, the plain rename comes only after a
//    look finds the name free: an item made under the name between that look
//    and the rename (a few microseconds) would be replaced. That is the one
//    window left, on those file systems alone.
//
// Each step goes through the folders' descriptors, never through a path.

#include <QByteArray>
#include <functional>

namespace platform {

// What the caller knows of the item it moves: a folder spares a look.
enum class MovedKind { Unknown, Folder, NotFolder };

// `from` of fromDir moved to `to` of toDir (one file system), never
// replacing. 0 when done, else errno: EEXIST something holds `to` (the name
// taken between the two steps of a way around included), ESTALE another
// program changed the names between the steps and the item did not move, or
// the refusal of the step that failed (then `from` is as it was).
int moveNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to,
                    MovedKind kind = MovedKind::Unknown);

// Whether errno `err` of renameat2 with a flag is the file system's refusal
// of every flag, which the ways around it answer.
inline bool flagsRefused(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

namespace detail {
// The ways around a refused flag, open to the tests. 0 or errno, as above.
// moveByLinkAt never moves a folder.
int moveByLinkAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);
int moveFolderByClaimAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);
int moveWhereFreeAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to);
// Tests: called between the two steps of the ways around (after the link or
// the claim, before the unlink or the rename).
void setMoveStepHook(std::function<void()> hook);
}  // namespace detail

}  // namespace platform
