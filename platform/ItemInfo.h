#pragma once
// What the program needs to know about one file-system item.
// Without link resolution the item itself is described (lstat semantics: a
// symbolic link is a link, never a folder); with resolution the item that the
// link leads to is described, and a broken link (missing target or loop)
// reads as an item that does not exist.

#include <QDateTime>
#include <QString>
#include <sys/types.h>

#include "platform/ItemIdentity.h"

namespace platform {

struct ItemInfo {
  QString path;          // the path asked about
  QString resolvedPath;  // with resolution: the canonical path reached; otherwise == path
  bool exists = false;
  bool isFolder = false;
  bool isFile = false;        // a regular file
  bool isLink = false;        // the item at `path` is a symbolic link (whatever the resolution)
  bool isBrokenLink = false;  // a link whose target is missing or that loops
  QString linkTarget;         // the text the link holds (empty for a non-link)
  bool isHidden = false;      // of the item at `path`: leading "." or listed in the parent's ".hidden"
  bool isLocked = false;      // a regular file with its owner-write bit clear
  bool isReadable = false;    // the current user may read it (a folder: list it)
  QDateTime created;          // birth time where the file system keeps it, else change time
  QDateTime modified;
  qint64 length = 0;          // bytes (a link without resolution: the length of its text)
  mode_t mode = 0;            // st_mode
  ItemIdentity identity;       // unknown when nothing was read
};

ItemInfo itemInfo(const QString& path, bool resolveLinks = false);
class PlacedItem;
// An item of the main list, reached as it was added, without resolution:
// read from its held folder; nothing (exists false) when it is no longer there.
ItemInfo itemInfo(const PlacedItem& item);

// Short forms of the same answers.
bool exists(const QString& path);                  // the item itself (a broken link exists)
bool isFolder(const QString& path, bool resolveLinks = false);
bool isSymLink(const QString& path);
bool isBrokenLink(const QString& path);            // a link whose target is missing or loops
QString linkTarget(const QString& path);           // the link's text, empty when not a link
// The path a link leads to, through every link on the way; empty when broken or not a link.
QString resolveLink(const QString& path);

}  // namespace platform
