#pragma once
// One lstat, in the small form the passes over the list use for every row
// (exists, kind, lock, size, modification time, identity), and the look-ups of a
// name inside a folder kept open. Nothing here follows a link, except
// targetExists, which asks whether a link leads somewhere.

#include <QByteArray>
#include <QtGlobal>

#include "platform/ItemIdentity.h"

struct stat;

namespace platform {

struct QuickStat {
  bool exists = false;
  bool isFolder = false;
  bool isLink = false;
  bool isFile = false;    // a regular file
  bool isLocked = false;  // a regular file whose owner-write bit is clear
  quint8 typeBits = 0;    // st_mode's type bits, shifted (for look())
  qint64 mtimeSec = 0;
  qint64 mtimeNsec = 0;
  qint64 size = 0;
  ItemIdentity itemId;  // unknown when nothing was there

  // The item read; unknown when nothing was there.
  const ItemIdentity& identity() const { return itemId; }
  // What could be seen of it (ItemLook.h); unknown when nothing was there.
  ItemLook look() const { return exists ? ItemLook::of(mode_t(typeBits) << 12, size, mtimeSec) : ItemLook(); }
};

// Paths are encoded names (NameCodec.h), without a final "/".
QuickStat quickStat(const QByteArray& path);
// The same for a name inside an open folder (a descriptor from
// openFolderForLookups); `full` (when given) takes the whole lstat.
QuickStat quickStatAt(int folderFd, const QByteArray& name, struct stat* full = nullptr);
// The same for the item an open descriptor stands for (O_PATH ones included).
QuickStat quickStatOf(int fd);
// The small form of what a stat call gave.
QuickStat quickStatFrom(const struct stat& st);

// Whether something (file, folder, link, broken link) is there. An answer
// other than "no such entry" counts as present: the safe side.
bool present(const QByteArray& path);
bool presentAt(int folderFd, const QByteArray& name);

// A descriptor on a folder for the look-ups above (-1 on failure).
int openFolderForLookups(const QByteArray& path);
void closeFolder(int fd);

// Whether the item at the path, links followed, exists (a link that leads somewhere).
bool targetExists(const QByteArray& path);
bool targetExistsAt(int folderFd, const QByteArray& name);

}  // namespace platform
