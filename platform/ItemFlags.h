#pragma once
// The flags of an item that the program shows and switches: hidden, locked,
// extension visibility, type and creator codes. A refused change returns false
// and leaves the item as it was.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/HeldEntry.h"
#include "platform/ItemIdentity.h"

namespace platform {

// Hidden: the name begins with "." or is listed in the parent folder's ".hidden"
// (one name a line, the convention of the Linux file managers).
bool isHidden(const QString& path);
QSet<QString> hiddenNamesIn(const QString& folder);  // the names listed in folder/.hidden
QSet<QString> hiddenNamesAt(int folderFd);           // the same for a folder already open
// The hidden flag of many items of the main list switched at once, each
// with its place as it was added (one entry a path): each hidden item is to
// become visible, each visible one hidden. Items are grouped by folder and a
// folder's ".hidden" is rewritten once for all of its items; then every item
// is read back. The list is rewritten whole, never half-written, and never
// through a link; a name that begins with "." cannot be made visible, nor a
// name holding a line end listed. An item given twice is switched once. An
// item whose folder or itself is no longer the one of its place is left
// alone and reads as missing, as does an unknown place. One answer per path,
// in order. `*left` (when given) gets the path of each item a folder's
// rewrite had to leave under a name the user did not give (rewriteRegularFileAt),
// and is empty when there is none.
struct HiddenSwitch {
  bool exists = false;     // the item was there (links not followed)
  bool wanted = false;     // the value asked: hidden
  bool hiddenNow = false;  // the value read back
  bool ok() const { return exists && hiddenNow == wanted; }
};
QList<HiddenSwitch> switchHidden(const QStringList& paths, const QList<ItemPlace>& places,
                                 QStringList* left = nullptr);

// Locked: a regular file whose owner-write bit is clear. Lock clears every
// write bit, unlock sets the owner-write bit. Folders and links are never
// locked: lock and unlock leave them alone and succeed only as a no-op when
// nothing is asked of them (unlock of a folder: true, lock of a folder: false).
bool isLocked(const QString& path);
// Locks or unlocks the item `name` of a folder kept open, only while that name
// still stands for `expected` (unknown: whatever stands there): another item
// put in its place is left alone (ESTALE).
bool setLockedAt(int folderFd, const QByteArray& name, const ItemIdentity& expected, bool locked,
                 QString* error = nullptr);
// The same for an item held (checked by the caller when it was opened): its
// descriptor reaches that item alone, whatever its name holds now.
bool setLockedOf(const HeldEntry& item, bool locked, QString* error = nullptr);

// Extensions are always visible here: showing succeeds, hiding fails.
bool extensionVisible(const QString& path);
bool setExtensionVisible(const QString& path, bool visible);

// Type and creator codes: this platform has none. Reading gives "", setting ""
// succeeds, setting anything else fails.
QString typeCode(const QString& path);
QString creatorCode(const QString& path);
bool setTypeCode(const QString& path, const QString& code);
bool setCreatorCode(const QString& path, const QString& code);

}  // namespace platform
