#pragma once
// Dates of an item. Reading: creation is the birth time where the file system
// keeps it, else the change time. Setting goes through utimensat and never
// follows a link (a link gets its own dates). No Linux file system lets a
// program set the birth time: there is no call for it.

#include <QDateTime>
#include <QString>

#include "platform/HeldEntry.h"
#include "platform/ItemIdentity.h"

namespace platform {

QDateTime creationDate(const QString& path, bool resolveLinks = false);
QDateTime modificationDate(const QString& path, bool resolveLinks = false);

// Sets the modification date (milliseconds kept; the access date given again
// as read at the look-up) of the item `name` of a folder kept open (a
// descriptor from openFolderForLookups), only while that name stands for `expected`: the item
// is looked up once, checked and dated through that descriptor, so neither a
// folder swapped meanwhile nor another item put under the name is ever dated
// (ESTALE; an unknown `expected` is refused the same way).
bool setModificationDateAt(int folderFd, const QByteArray& name, const ItemIdentity& expected, const QDateTime& when,
                           QString* error = nullptr);
// The same for an item held (checked by the caller when it was opened; the
// access date as read then): its descriptor reaches that item alone, whatever
// its name holds now.
bool setModificationDateOf(const HeldEntry& item, const QDateTime& when, QString* error = nullptr);

}  // namespace platform
