#pragma once
// Deleting a file, or a folder with everything inside it, with the
// program-wide stop flag. Links are deleted, never entered.

#include <QString>
#include <functional>

#include "platform/Listing.h"

namespace Fncts {

// False: the item is gone. True: the deletion failed or was not attempted
// (the item, or part of its contents, may still exist).
// stoppable: a set ArretUrg stops it before it starts (at each folder
// level), and an error on the way sets ArretUrg.
// Order: a folder's children are all listed first; its files are deleted
// (every one, even after one stayed); its subfolders are entered in order
// only as long as nothing failed; then the folder itself. An error (a refused
// delete, an unreadable folder) ends the level at once. Nothing is restored.
// A final "/" is ignored; nothing, "/" and a last name "." or ".." are refused
// (True, nothing touched); an item that does not exist gives False.
bool RemoveFileOrFolder(const QString& item, bool stoppable);

// The file-system operations it uses, replaceable in tests.
struct DeleteOps {
  std::function<platform::Listing(const QString&)> list;
  std::function<bool(const QString&)> remove;  // false: the system refused (an error)
  std::function<bool(const QString&)> exists;  // links not followed
};
// The system's, for the tree under `top` (the item to delete): every item is
// reached from the top one name at a time, never through a link.
DeleteOps OperationsSuppressionSysteme(const QString& top);
bool RemoveFileOrFolderAvec(const QString& item, bool stoppable, const DeleteOps& ops);

}  // namespace Fncts
