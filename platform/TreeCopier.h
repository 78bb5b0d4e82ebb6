#pragma once
// The work of a copy, from descriptors (internal to platform/): a file's
// contents, a link, a folder with everything inside it. Every item below the
// top is reached from its folder by name, never through a link and never on
// another mounted file system (a mount point inside is a failure, EXDEV).
// Folder permissions and dates wait for finishFolders, once the copy is in
// place, so a folder copied read-only never stops the removal of a failed copy.

#include <sys/stat.h>

#include <QByteArray>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/ItemIdentity.h"

namespace platform {

class TreeCopier {
 public:
  explicit TreeCopier(const std::atomic<bool>* stop) : stop_(stop) {}

  // The errno of the failure and where it happened (relative to the top).
  int error() const { return error_; }
  const QByteArray& where() const { return where_; }

  // True (with ECANCELED) once a stop is asked.
  bool stopped();

  // The folder the copy is made in: never copied into itself, should the
  // destination turn out to be inside the source.
  void setOwnTop(const ItemIdentity& top) { ownTop_ = top; }

  // Contents, permissions and dates of the open regular file `in` into `out`.
  bool copyFile(int in, const struct stat& st, int out, const QByteArray& rel);
  // Everything in the source folder `src` (taken over and closed) into `dst`.
  // Each entry is looked at (lstat) as it is listed, and only that item is
  // copied: another put under its name meanwhile fails the copy (ESTALE).
  bool copyFolder(int src, int dst, const QByteArray& rel);
  // The link `name` of `srcDir`, the item `listed` (an lstat of it), made
  // again as `dstName` of `dstDir`; its text is read from that very link.
  bool copyLinkAt(int srcDir, const char* name, const struct stat& listed, int dstDir, const char* dstName,
                  const QByteArray& rel);
  // Permissions and dates of the folders below `top`, deepest first, each
  // reached below it without following a link, and only while it is still
  // the folder the copy made.
  void finishFolders(int top) const;

  bool fail(int err, const QByteArray& rel);

 private:
  struct PendingFolder {
    QByteArray rel;
    ItemIdentity made;  // the folder this copy made there
    mode_t mode;
    struct timespec times[2];
  };
  enum class Transfer { CopyRange, SendFile, ReadWrite };

  bool copyFileAt(int srcDir, const char* name, const struct stat& listed, int dstDir, const QByteArray& rel);
  bool copyFolderAt(int srcDir, const char* name, const struct stat& listed, int dstDir, const QByteArray& rel);
  bool copyData(int in, int out, const QByteArray& rel);
  ssize_t readWrite(int in, int out);

  const std::atomic<bool>* stop_;
  ItemIdentity ownTop_;
  Transfer transfer_ = Transfer::CopyRange;
  std::unique_ptr<char[]> buffer_;
  std::vector<PendingFolder> pending_;  // in the order finished: deepest first
  int error_ = 0;
  QByteArray where_;
};

}  // namespace platform
