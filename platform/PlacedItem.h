#pragma once
// An item of the main list reached as it was added: its folder found by its
// path (links on the way followed) and held, checked against the folder seen
// then; the item looked up in it by its name, never through a link, checked
// against the item seen then. Another folder or item found there now is
// refused (ESTALE): a row never acts on what another program put in its
// item's place. Every later step goes through folderFd() and name().

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

#include "platform/HeldFolder.h"
#include "platform/ItemIdentity.h"

namespace platform {

// What a command does with an item: only reads it, or changes it (or its
// folder). Only a change may make anything in the item's folder: the probe
// of what the file system's numbers do (FileSystemFacts.h, numberingOf).
enum class ItemUse { Read, Change };

// Whether the item found now under the place's name, `found` (its number)
// and `look`, in the folder held as `folderFd` and found as `folderFound`,
// is the item of `place`: the same numbers, and what was seen of it where
// its number cannot tell (stillAsSeen). The one test of every command given
// a row or a picked element.
bool placeHoldsNow(const ItemPlace& place, const ItemIdentity& folderFound, const ItemIdentity& found,
                   const ItemLook& look, int folderFd, ItemUse use);
// What was `seen` of an item and what it looks like now, found in the folder
// `folderFd` with the number it had: alike, or on a file system whose
// numbers follow the items (the number told it, whatever changed in it).
// Where nothing tells what the numbers do (a file system neither known by
// its type nor probed yet, or a folder a probe could not be made in), a
// read takes the number's word, and a change refuses.
bool stillAsSeen(const ItemLook& seen, const ItemLook& look, int folderFd, const ItemIdentity& found, ItemUse use);

class PlacedItem {
 public:
  PlacedItem() = default;
  PlacedItem(const QString& path, const ItemPlace& place, ItemUse use = ItemUse::Change) { open(path, place, use); }

  // An unknown place is refused as well: nothing says what the row held; and
  // "/" and an item named "." or ".." (EPERM), whatever the place says.
  // Opened again for another item of the folder it holds (the same path, the
  // folder of that place), it keeps the folder: rows of one folder share it.
  // `use`: what the command does with it (a command that only reads makes
  // nothing in its folder).
  bool open(const QString& path, const ItemPlace& place, ItemUse use = ItemUse::Change);

  bool ok() const { return ok_; }
  int folderFd() const { return folder_.fd(); }  // O_PATH: for the *at calls
  const QByteArray& name() const { return name_; }
  const HeldFolder& folder() const { return folder_; }
  // The item's lstat, read when it was found.
  const struct stat& stat() const { return st_; }
  // Why it could not be reached: errno (ESTALE: another item or folder stands there).
  int errorCode() const { return errorCode_; }
  // The item's path, for messages: the held folder's path and the name.
  QString path() const { return folder_.childPath(name_); }

  // The item, or what a link item leads to, is a folder.
  bool leadsToFolder() const;
  // A descriptor (O_RDONLY, without blocking) to read the item's content: a
  // regular file, or the regular file a link item leads to, the link itself
  // still the one found; the caller closes it. -1 with errno otherwise
  // (EINVAL: not a regular file; ESTALE: another item took the name meanwhile).
  int openForReading() const;

 private:
  HeldFolder folder_;
  QByteArray name_;
  struct stat st_ {};
  bool ok_ = false;
  int errorCode_ = 0;
};

}  // namespace platform
