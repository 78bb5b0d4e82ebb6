#pragma once
// New items: a new item in an old one's place (takePlaceAt), and new files
// named once whole, never replacing (FsWays.h: unnamed where the file system
// can make them, else under a private name of ours).

#include <sys/stat.h>

#include <QByteArray>
#include <QByteArrayView>

#include "platform/ItemIdentity.h"

namespace platform {

// The item of ours `ours` (a file or a link, `oursMade`, under a temporary
// name in the same folder) takes the place of the item at `name`, which must
// still be `seen` (its lstat when it was looked at: same item, same kind;
// never a folder); then that item is gone (a link itself, never what it
// leads to).
//  - Where the file system swaps two names (RENAME_EXCHANGE), in one step:
//    the old item, then under our name, is checked and removed; another item
//    found there goes back.
//  - Elsewhere the old item is first linked beside its name, under
//    `<name>.bm-ancien-…`, the name is checked to hold it still, and the new
//    one is renamed over the name; the beside name then goes. At every step
//    the name holds a whole file, the old or the new: a kill leaves at most
//    the old one beside its name, where the user finds it, and a later run
//    removes it only as a second name of the item the name holds
//    (Leftovers.h).
// 0 when done, else errno: EAGAIN `name` held another item (left as it is),
// ENOENT nothing there, or the refusal of the step that failed. On failure
// the new item is removed (while it is still ours) and nothing at `name` has
// changed. `*left` (when given) names the item that had to stay under a
// name the user did not give (empty otherwise): after an exchange, one that
// could neither go nor go back (another program's item that came under the
// name, the name itself gone meanwhile), moved beside the name (left under
// our name where even that failed); without one, the beside name that could
// not go (another item found there), on success too. The caller tells the
// user where (util/LaisseSous.h).
int takePlaceAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                const struct stat& seen, QByteArray* left = nullptr);

// A new file in the folder, open for writing with `mode` (less the umask):
// unnamed where the file system can (nothing is left by a kill) and its name
// can be given later, else under a new temporary name of `kind`, in
// *temporary (empty for an unnamed file). The descriptor, or -errno.
int openNewFileAt(int folderFd, mode_t mode, QByteArrayView kind, QByteArray* temporary);

// Gives the unnamed file open as fd the name `name` in the folder; linkat
// never replaces. 0 or errno.
int linkUnnamedAt(int fd, int folderFd, const QByteArray& name);

// The file written by openNewFileAt (unnamed, or under `temporary`), given
// the name `name` while nothing stands there. On failure it is removed. 0 or errno.
int nameNewFileAt(int fd, int folderFd, const QByteArray& temporary, const QByteArray& name);

// The item of ours under the private name `name` of the folder (not a
// folder) unlinked by that name only while a look finds it is `made`:
// whatever stands there otherwise stays. Only for a private name, known to
// no other program; a name a user may know goes the checked way (PutAside.h).
void unlinkIfMadeAt(int folderFd, const QByteArray& name, const ItemIdentity& made);

namespace detail {
// Tests: new files are written under a temporary name, as where the file
// system cannot make unnamed files.
void setWithoutUnnamedFiles(bool without);
// Tests: the way around of takePlaceAt, taken whatever the file system gives.
// 0 or errno, as above.
int takePlaceByLinkAt(int folderFd, const QByteArray& name, const QByteArray& ours, const ItemIdentity& oursMade,
                      const struct stat& seen, QByteArray* left = nullptr);
}  // namespace detail

}  // namespace platform
