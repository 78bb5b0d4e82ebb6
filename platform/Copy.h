#pragma once
// Copying an item: a file (contents, permissions, modification date), a link
// (copied as a link, never followed) or a folder with everything inside it.
// Never replaces an existing item, and refuses a destination inside the
// source. A copy that fails part-way removes what it had made.

#include <QString>

namespace platform {

bool copyItem(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace platform
