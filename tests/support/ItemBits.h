#pragma once
// Permission bits, extended attributes and access lists of test items, read
// and set with the system's calls on the item itself (links never followed).

#include <QString>
#include <QStringList>
#include <sys/types.h>

#include <functional>

namespace TestSupport {

// The item's permission bits, special bits included (07777).
mode_t modeOf(const QString& path);
bool setMode(const QString& path, mode_t mode);

// Names of the item's own extended attributes, sorted (access lists included).
QStringList attributeNames(const QString& path);
// Gives the item an attribute (a "user." one on a file or folder).
bool setAttribute(const QString& path, const char* name);

// Calls `step` with a descriptor of the item's folder and the item's name
// there, as a tree walk hands items over; false when the folder cannot be
// opened or the step fails.
bool throughFolder(const QString& item, const std::function<bool(int folderFd, const QByteArray& name)>& step);

// Runs setfacl with these arguments; false (and the reason in the log) when it fails.
bool setfacl(const QStringList& args);

}  // namespace TestSupport
