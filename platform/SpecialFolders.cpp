/*
 * Each folder is Qt's answer for the current user, computed on every call; preferences share the
 * application data location.
 */
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {
QString homeFolder() { return QDir::homePath(); }
QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString appDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }
// Delegating keeps preferences and application data in one folder if that location changes.
QString preferencesFolder() { return appDataFolder(); }
QString executableFolder() { return QCoreApplication::applicationDirPath(); }
}  // namespace platform
