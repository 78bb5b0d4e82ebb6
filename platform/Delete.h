#pragma once
// Deleting items. Never enters a symbolic link: a link, to a folder too, is
// deleted itself and its target is left alone. A recursive delete never
// enters another mounted file system (as `rm --one-file-system`): a mount
// point inside, a bind mount of the same file system included, is a failure
// of the item and nothing below it is touched; an item that is itself a
// mount point is a failure, untouched. An item that still exists afterwards
// is a failure.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

namespace platform {

// One item: a file or a link is unlinked, a folder removed when empty.
// True when the item is gone.
bool deleteItem(const QString& path, QString* error = nullptr);

// A file, a link, or a folder with everything inside it, reached from the
// folder holding it (taken as named, so only for an item nobody picked: an
// item the user chose goes through the PlacedItem form below). Goes on after
// a failed child and removes what it can; true only when the item is gone (a
// missing item is no success).
// The root "/" and a path ending in "." or ".." are refused. `stop` is
// checked before each item: a stop leaves the rest in place and fails
// (ECANCELED).
bool deleteTree(const QString& path, QString* error = nullptr, const std::atomic<bool>* stop = nullptr);

class PlacedItem;

// The same for an item of the main list, reached as it was added: only while
// the item found under its name in its folder is still that one (another
// item there is ESTALE, and nothing is touched).
bool deleteTree(const PlacedItem& item, QString* error = nullptr, const std::atomic<bool>* stop = nullptr);

// How deleteTreeAt ended.
enum class DeleteOutcome {
  Gone,     // the item is gone (or was already)
  Failed,   // an error: what is left stays in place
  Stopped,  // the stop test said so: what is left stays in place
};

// The item `name` of the open folder `folderFd`: a file or a link is unlinked
// (a link's target is never touched); a folder is emptied by a walk that
// never follows a link nor leaves its file system, then removed. Reached from
// the descriptor one name at a time, so a folder swapped for a link meanwhile
// cannot send it elsewhere; no recursion, so any depth is deleted. `stop` is
// tested before each item; the first error ends it. `path` (the item's path)
// names the item in the error. deleteTree is the same delete, going on after
// an error.
DeleteOutcome deleteTreeAt(int folderFd, const QByteArray& name, const QString& path,
                           const std::function<bool()>& stop = {}, QString* error = nullptr);

namespace detail {
// Tests: called when a recursive delete has looked at a folder and is about
// to open it again for its walk, with the folder's path.
void setDeleteWalkHook(std::function<void(const QString& path)> hook);
}  // namespace detail

}  // namespace platform
