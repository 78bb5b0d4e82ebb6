#pragma once
// The item of a batch-permissions run, held by a descriptor for the whole run.
// It is opened from the path seen when it was chosen (O_PATH, the last name
// never followed) and must be the very item seen then: the same device and
// inode, and not a link; where names own their numbers (sshfs), looking as
// it did then too (kind, size, modification time: PlacedItem.h,
// stillAsSeen). Every step of the run then reaches it through this
// descriptor, so that a link or another item put at that path meanwhile (or a
// folder on the way swapped for a link) is never changed. A program reaches it
// through procPath(), with the descriptor handed to it (see ShellRunner.h).

#include <QByteArray>
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/ItemIdentity.h"

namespace platform {

class HeldItem {
 public:
  HeldItem(const QString& path, const ItemIdentity& chosen, const ItemLook& seen);
  ~HeldItem();
  HeldItem(const HeldItem&) = delete;
  HeldItem& operator=(const HeldItem&) = delete;

  // False when the path no longer leads to the item chosen (error() says why).
  bool isHeld() const { return fd_ >= 0; }
  const QString& error() const { return error_; }

  int fd() const { return fd_; }
  const QString& path() const { return path_; }
  // The item's state when it was opened.
  const struct stat& status() const { return st_; }
  bool isFolder() const { return S_ISDIR(st_.st_mode); }
  // "/proc/self/fd/N": a path for the calls and programs that take one. It
  // leads to this very item whatever happens to the item's own path.
  QByteArray procPath() const;

 private:
  int fd_ = -1;
  QString path_;
  QString error_;
  struct stat st_ {};
};

}  // namespace platform
