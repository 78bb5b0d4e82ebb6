#pragma once
// The items of a tree being deleted, reached one name at a time from its top:
// the top is found through its path as given, and no step below it follows a
// symbolic link. Another program that swaps a folder of the tree for a link
// between two calls cannot send a listing or a deletion out of the tree.
// Paths given to it are the top itself or paths built from the top and the
// names it listed.

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

#include "platform/Listing.h"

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
  // The children of a folder of the tree; a link in its place is a failure.
  Listing list(const QString& folder) const;
  // Unlinks a file or link, removes an empty folder; false with errno set.
  bool remove(const QString& path) const;

 private:
  // Descriptor of the folder holding `path` (owned by the tree) and the
  // path's last name; -1 with errno set when it cannot be reached.
  int folderOf(const QString& path, QByteArray* name) const;
  void forget() const;

  QString top_;
  QString topParent_;
  mutable QString keptFolder_;  // the folder whose descriptor is kept
  mutable int keptFd_ = -1;
};

}  // namespace platform
