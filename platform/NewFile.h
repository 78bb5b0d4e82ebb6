#pragma once
// The steps that bring a new item into a folder without ever replacing what
// is there (internal to platform/): the copy, the rewrite of small files, the
// file saved at a chosen name and the link re-created share them. Each works
// on every file system the user keeps items on, those that refuse the flags
// of renameat2 and O_TMPFILE included (NFS, sshfs, FUSE, an ecryptfs home).

#include <sys/stat.h>

#include <QByteArray>
#include <functional>

#include "platform/ItemIdentity.h"
#include "platform/TemporaryNames.h"

namespace platform {

// Writes all of `bytes` at fd (retrying short writes and EINTR); 0 or errno.
int writeAllTo(int fd, const QByteArray& bytes);

// Gives the unnamed file open as fd (O_TMPFILE) the name `name` in the
// folder; linkat never replaces. Without the right to link a descriptor
// directly, through /proc. 0 or errno.
int linkUnnamedAt(int fd, int folderFd, const QByteArray& name);

// Renames `temporary` of the folder to `name`, never replacing, on every file
// system (MoveNoReplace.h: a file by a hard link, a folder over a claim of
// ours). 0 or errno.
int renameNewAt(int folderFd, const QByteArray& temporary, const QByteArray& name, bool isFolder = false);

// Removes the item `name` of the folder (not a folder) only while it is
// `made`, an item of ours: whatever was put under its name stays.
void removeOursAt(int folderFd, const QByteArray& name, const ItemIdentity& made);

// The item of ours `ours` (a file or a link, `oursMade`, under a temporary
// name in the same folder) takes the place of the item at `name`, which must
// still be `seen` (its lstat when it was looked at: same item, same kind);
// then that item is removed (a link itself, never what it leads to).
//  - Where the file system swaps two names (RENAME_EXCHANGE), in one step:
//    the old item, then under our name, is checked and removed; another item
//    found there goes back.
//  - Elsewhere, the old item is first moved aside beside its name, under
//    `<name>.bm-ancien-…`, checked there, and the new one comes in without
//    replacing anything; only then is the old one removed. On any failure it
//    goes back under its name. A kill between these steps leaves the old
//    item there, where the user finds it beside its name, and no clean-up
//    takes that name for a leftover of ours: it holds what the user had.
// 0 when done, else errno: EAGAIN `name` held another item (left as it is),
// ENOENT nothing there, EEXIST an item came under the name while it was free,
// or the refusal of the step that failed. On failure the new item is removed
// (while it is still ours) and nothing at `name` has changed, except where
// another program put an item there meanwhile: the old item then stays
// beside its name.
int takePlaceAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                const struct stat& seen);

// The kind of the temporary names beside `name` that the old item of
// takePlaceAt goes to where names cannot be swapped.
inline constexpr char kFormerKind[] = "ancien";

namespace detail {
// The step of takePlaceAt where names cannot be swapped, open to the tests on
// any file system.
int takePlaceByMovingAsideAt(int folderFd, const QByteArray& name, const QByteArray& ours,
                             const ItemIdentity& oursMade, const struct stat& seen);
// Tests: called once the old item stands aside and was checked, before the
// new one comes in, with the name it stands under.
void setTakePlaceHook(std::function<void(const QByteArray& aside)> hook);
}  // namespace detail

}  // namespace platform
