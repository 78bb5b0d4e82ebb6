#pragma once
// Symbolic links and ".lnk" shortcuts, made with symlink(2) directly (no
// shell). A shortcut here is a symbolic link named as on Windows: report.pdf
// gives report.lnk. Neither ever replaces an existing item.

#include <QString>

namespace platform {

// Makes linkPath a symbolic link holding target (as given; callers pass an
// absolute path). Fails when anything exists at linkPath.
bool makeSymLink(const QString& linkPath, const QString& target, QString* error = nullptr);
// The same as the item `name` of a folder kept open (a HeldFolder's descriptor).
bool makeSymLinkAt(int folderFd, const QString& name, const QString& target, QString* error = nullptr);

// "report.pdf" -> "report.lnk", ".profile" -> ".profile.lnk", "README" -> "README.lnk".
QString shortcutNameFor(const QString& itemName);

// Makes shortcutPath, whose name must end with ".lnk", a link to target.
bool makeShortcut(const QString& target, const QString& shortcutPath, QString* error = nullptr);

}  // namespace platform
