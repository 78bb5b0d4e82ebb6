#pragma once
// The items of a tree being deleted, reached one name at a time from its top:
// the folder holding the top is opened once, through its path as given, and
// no step below it follows a symbolic link, leaves that folder's file system
// (a mount point, a bind mount of the same file system included, cannot be
// listed nor entered) or meets another top than the one first met. Another
// program that swaps a folder of the tree, or the top, between two calls
// cannot send a listing or a deletion out of the tree. Paths given to it are
// the top itself or paths built from the top and the names it listed.

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

#include "platform/Listing.h"
#include "platform/MountMark.h"

namespace platform {

class SafeTree {
 public:
  explicit SafeTree(const QString& top);
  ~SafeTree();
  SafeTree(const SafeTree&) = delete;
  SafeTree& operator=(const SafeTree&) = delete;

  // lstat of an item of the tree; false with errno set on failure.
  bool lstat(const QString& path, struct stat& st) const;
  // False only when the item is known to be gone.
  bool exists(const QString& path) const;
  // The children of a folder of the tree; a link in its place, or a mount
  // point (EXDEV), is a failure.
  Listing list(const QString& folder) const;
  // Unlinks a file or link, removes an empty folder; false with errno set.
  bool remove(const QString& path) const;

 private:
  // Descriptor of the folder holding `path` (owned by the tree) and the
  // path's last name; -1 with errno set when it cannot be reached.
  int folderOf(const QString& path, QByteArray* name) const;
  // A folder of the tree just opened from its parent: on the tree's file
  // system, and the top the one first met. Closes it and sets errno if not.
  bool checked(int fd, bool isTop) const;
  void forget() const;

  QString top_;
  int topParentFd_ = -1;  // the folder holding the top
  int topParentError_ = 0;
  MountMark fileSystem_;  // of the folder holding the top
  mutable MountMark topMark_;
  mutable bool topSeen_ = false;
  mutable QString keptFolder_;  // the folder whose descriptor is kept
  mutable int keptFd_ = -1;
};

}  // namespace platform
