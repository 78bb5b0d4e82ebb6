#pragma once
// Renaming and moving. Never replaces anything: an existing file, folder or
// link at the destination (a dangling link and an empty folder included)
// makes the rename fail, whatever it looks like. A change of letter case
// only, which a case-folding file system refuses because the destination is
// the item itself, goes through a temporary name in two steps. On a file
// system without RENAME_NOREPLACE, the ways of FsWays.h.
//
// Each folder is looked up once: the steps of the two-step ways go through
// its descriptor, so a folder swapped for a link between them changes
// nothing. The temporary name of a case-only change is the new name followed
// by ".bm-rename-<pid>-<random>" (a put-back's, the name it goes back to
// followed by the same): should the program be killed between the two steps,
// the user's item stands beside its name, visible, and a later run says
// where (Leftovers.h).

#include <QByteArray>
#include <QString>

#include "platform/Moved.h"
#include "platform/ItemIdentity.h"

namespace platform {

// The item at `path` renamed within its folder, found by that path: only for
// the program's own folders (its data folder). A user's item is renamed
// through its folder held (renameInFolder). newName must be a plain name (no
// "/", not "." or ".."). True when the item now stands under newName.
bool renameInPlace(const QString& path, const QString& newName, QString* error = nullptr);

// The same through the item's folder kept open (a descriptor from
// openFolderForLookups, on the folder of `path`; -1: the folder of `path`):
// one name looked up instead of two whole paths. `moved` (Moved.h): the
// item expected under the old name, and its identity under the new one
// where a way around gave it another number.
bool renameInFolder(int folderFd, const QString& path, const QString& newName, QString* error = nullptr,
                    Moved* moved = nullptr);

// Returns an item that a rename by name took instead of the one meant: the
// item `name` of the folder kept open, which must be `expected` (what was
// read under that name after the rename), goes back to `back`, never
// replacing anything, and is read back there. Linux moves an item only by
// name, so the item is first moved beside `back` under a private name and
// checked there; whatever is not `expected` goes back where it was found
// (the one put-back, PrivateMoves.h). True when `expected` now stands at
// `back`. Otherwise each item moved stands where it was found, except one
// whose own return failed: `left` (if given) then names where it stands (or
// a second name of it that could not go).
bool returnTakenInFolder(int folderFd, const QByteArray& name, const ItemIdentity& expected, const QByteArray& back,
                         QByteArray* left = nullptr, QString* error = nullptr);

namespace detail {
// The two-step case-only rename within the folder `dir`, open to tests on
// file systems that do not fold case. 0 or errno. The steps call
// platform::detail::atStep (Step::CaseBetween between them).
int renameThroughTemporaryAt(int dir, const QByteArray& from, const QByteArray& to, Moved* moved = nullptr);
}  // namespace detail

}  // namespace platform
