#pragma once
// Deleting items. Never enters a symbolic link: a link, to a folder too, is
// deleted itself and its target is left alone. An item that still exists
// afterwards is a failure.

#include <QString>
#include <atomic>

namespace platform {

// One item: a file or a link is unlinked, a folder removed when empty.
// True when the item is gone.
bool deleteItem(const QString& path, QString* error = nullptr);

// A file, a link, or a folder with everything inside it. Goes on after a
// failed child and removes what it can; true only when the item is gone.
// The root "/" and a path ending in "." or ".." are refused. `stop` is
// checked before each item: a stop leaves the rest in place and fails
// (ECANCELED).
bool deleteTree(const QString& path, QString* error = nullptr, const std::atomic<bool>* stop = nullptr);

}  // namespace platform
