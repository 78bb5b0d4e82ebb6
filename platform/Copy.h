#pragma once
// Copying one item to a path, the folder looked up once (see
// CopyDestination.h for what a copy is and what it never does). Callers that
// hold the user's choice of a folder or an item use CopyDestination with the
// identities seen at the choice.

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
