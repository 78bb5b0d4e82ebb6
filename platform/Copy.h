#pragma once
// Copying an item: a file (contents, permissions, modification date), a link
// (copied as a link, never followed) or a folder with everything inside it
// (links inside it copied as links). Never replaces or merges: an existing
// item at the destination, a dangling link included, is a failure. A folder
// is never copied into itself or below itself (compared on resolved paths).
// The copy is made under a temporary name in the destination folder and
// renamed into place without replacing when it is whole, so a copy that fails
// or is stopped leaves nothing under the real name (and removes what it made).

#include <QString>
#include <atomic>

namespace platform {

// `to` is the full path of the copy. `stop` is checked between items and
// between chunks of a file; a stop is a failure (ECANCELED).
bool copyItem(const QString& from, const QString& to, QString* error = nullptr,
              const std::atomic<bool>* stop = nullptr);

// The item copied into `folder` under its own name.
bool copyInto(const QString& item, const QString& folder, QString* error = nullptr,
              const std::atomic<bool>* stop = nullptr);

}  // namespace platform
