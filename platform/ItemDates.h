#pragma once
// Dates of an item. Reading: creation is the birth time where the file system
// keeps it, else the change time. Setting goes through utimensat and never
// follows a link (a link gets its own dates). This platform cannot set a
// creation date: asking for one fails.

#include <QDateTime>
#include <QString>

namespace platform {

QDateTime creationDate(const QString& path, bool resolveLinks = false);
QDateTime modificationDate(const QString& path, bool resolveLinks = false);

// Sets the modification date (the access date is left as it is); milliseconds are kept.
bool setModificationDate(const QString& path, const QDateTime& when, QString* error = nullptr);
// The same for the item `name` of a folder kept open (a descriptor from
// openFolderForLookups): a folder swapped meanwhile cannot send it elsewhere.
bool setModificationDateAt(int folderFd, const QByteArray& name, const QDateTime& when, QString* error = nullptr);
// Always fails: no Linux file system lets a program set the birth time.
bool setCreationDate(const QString& path, const QDateTime& when, QString* error = nullptr);

}  // namespace platform
