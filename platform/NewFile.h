#pragma once
// The steps that bring a new file into a folder without ever replacing what
// is there (internal to platform/): the copy, the rewrite of small files and
// the file saved at a chosen name share them.

#include <QByteArray>

namespace platform {

// Writes all of `bytes` at fd (retrying short writes and EINTR); 0 or errno.
int writeAllTo(int fd, const QByteArray& bytes);

// Gives the unnamed file open as fd (O_TMPFILE) the name `name` in the
// folder; linkat never replaces. Without the right to link a descriptor
// directly, through /proc. 0 or errno.
int linkUnnamedAt(int fd, int folderFd, const QByteArray& name);

// Renames `temporary` of the folder to `name`, never replacing. Where the
// file system cannot rename without replacing, a file goes through a hard
// link, which never replaces either. 0 or errno.
int renameNewAt(int folderFd, const QByteArray& temporary, const QByteArray& name, bool isFolder = false);

}  // namespace platform
