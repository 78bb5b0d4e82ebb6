#pragma once
// What a move (Moves.h) is told of the item it moves, and what it tells
// back: the item's identity under its new name, and where it had to leave an
// item under a name the user did not give, which the caller tells the user.

#include <sys/stat.h>

#include <QByteArray>
#include <vector>

#include "platform/ItemIdentity.h"

namespace platform {

class WaitingAside;

// What the caller knows of the item it moves: a folder spares a look.
enum class MovedKind { Unknown, Folder, NotFolder };

inline MovedKind kindOf(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? MovedKind::Folder : MovedKind::NotFolder;
}

// Where a move had to leave an item under a name the user did not give: a
// name of the folder `folderFd` (the caller's descriptor of the old name's
// folder or of the new one's).
struct LeftName {
  int folderFd = -1;
  QByteArray name;
};

// A move's check, and what it learns.
struct Moved {
  // In: the item the caller saw under the old name. A move by a way around
  // takes only that item (another item under the name: ESTALE); unknown: what
  // the old name holds when the move looks.
  ItemIdentity expected;
  // In: the lstat the caller has just made of the old name (the item
  // expected), with nothing done to the item since: a file's way around
  // takes it for its own first look (the item is checked again once its
  // name has left). Null, or a folder: it looks.
  const struct stat* seen = nullptr;
  // In: a run of moves in the folder `folder` (a pass; the identity of
  // fromDir, which tells that folder): a file with one name, moved by the
  // way around, leaves that name by a rename over the old name waiting
  // there, and its own waits in turn (WaitingAside.h). Nothing waits while
  // `folder` is unknown, nor where one waits in another folder.
  WaitingAside* waiting = nullptr;
  ItemIdentity folder;
  // Out, after a file moved by a link: the item's identity under its new name
  // (on a file system whose names own their numbers, not the one it had).
  // Unknown when the item kept its number.
  ItemIdentity landed;
  // Out, after a file moved by the way around: the item's lstat, checked
  // under its private name (where names own their numbers, read under the
  // new name); the link made since changes nothing the caller reads of the
  // item but its count of names and change time. Valid when `newLooked`.
  struct stat atNew {};
  bool newLooked = false;
  // Out: where items had to stay under names the user did not give: an item
  // found under the private name that could not go back, a private name of
  // the item that could not go, an old name waiting that could neither go
  // nor go back (on success too).
  std::vector<LeftName> left;
};

}  // namespace platform
