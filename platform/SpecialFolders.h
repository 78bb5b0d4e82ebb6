#pragma once
// The user's special folders (native paths, no trailing "/").

#include <QString>

namespace platform {
QString homeFolder();
QString documentsFolder();
// Application data and preferences are both the XDG configuration folder
// (normally ~/.config).
QString appDataFolder();
QString preferencesFolder();
// The folder that holds the program's executable.
QString executableFolder();
}  // namespace platform
