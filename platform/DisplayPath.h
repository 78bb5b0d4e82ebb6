#pragma once
// The text form in which the program shows and stores an item: its native
// absolute path, "/"-separated. A folder's path ends with "/" when asked.
// The root "/" is the only volume. fromDisplayPath is the exact inverse.

#include <QString>
#include <optional>

namespace platform {

// path: a native path (made absolute and clean). A folder (not a link to
// one) gets a trailing "/" when folderSlash is true; the root is "/".
QString displayPath(const QString& path, bool folderSlash = true);

// The item a display path names, or nullopt ("nothing"). One trailing "/" is
// ignored. The text must be absolute, hold no empty name, and every folder on
// the way must exist; the last name may be missing (the result then names an
// item that does not exist: callers test existence). followLinkAtEnd: a link
// at the last name gives the path it leads to (a broken link: its target's
// path as far as it can be resolved).
std::optional<QString> fromDisplayPath(const QString& text, bool followLinkAtEnd = false);

}  // namespace platform
