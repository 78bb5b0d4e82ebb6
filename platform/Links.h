#pragma once
// Symbolic links and ".lnk" shortcuts, made with symlink(2) directly (no
// shell). A shortcut here is a symbolic link named as on Windows: report.pdf
// gives report.lnk. Neither ever replaces an existing item.

#include <QString>

namespace platform {

// Makes `name` (the bytes of one name) of the folder open as `folderFd` (a
// held folder: a link swapped in for it meanwhile is never followed) a
// symbolic link holding target (as given; callers pass an absolute path).
// Fails when anything exists under that name.
bool makeSymLinkAt(int folderFd, const QByteArray& name, const QString& target, QString* error = nullptr);

// "report.pdf" -> "report.lnk", ".profile" -> ".profile.lnk", "README" -> "README.lnk".
QString shortcutNameFor(const QString& itemName);

}  // namespace platform
