/*
 * Lists a folder through its descriptor and finds each entry's kind from the directory entry, or
 * from an lstat when the file system reports it as unknown. Hidden names are marked, the result is
 * sorted by name, and a read error drops the partial list.
 */
#include "platform/Listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ItemFlags.h"
#include "platform/NameCodec.h"

namespace platform {

Listing listChildren(const QString& folder) {
  const int fd = ::open(encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Listing out;
    out.error = errno;
    return out;
  }
  return listChildrenAt(fd);
}

Listing listChildrenAt(int folderFd) {
  Listing out;
  // Its ".hidden" through the descriptor: the folder listed, not whatever its path names now.
  const QSet<QString> listedHidden = hiddenNamesAt(folderFd);
  // fdopendir takes ownership of the descriptor, so it is closed here only when that call fails;
  // after that, closedir closes it.
  DIR* dir = ::fdopendir(folderFd);
  if (!dir) {
    out.error = errno;
    ::close(folderFd);
    return out;
  }
  const int fd = ::dirfd(dir);
  for (;;) {
    // A null readdir result means either the end of the listing or a failure, and only errno tells
    // them apart, so errno is cleared before each call.
    errno = 0;
    struct dirent* d = ::readdir(dir);
    if (!d) {
      if (errno != 0) {
        out.error = errno;
        ::closedir(dir);
        out.entries.clear();
        return out;
      }
      break;
    }
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    ChildEntry e;
    e.name = decodeName(QByteArray(d->d_name));
    unsigned char type = d->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st;
      // If this lstat fails, the type stays DT_UNKNOWN and the entry counts as neither a folder
      // nor a link.
      if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
    }
    e.isFolder = type == DT_DIR;
    e.isLink = type == DT_LNK;
    e.isHidden = e.name.startsWith('.') || listedHidden.contains(e.name);
    out.entries.append(std::move(e));
  }
  ::closedir(dir);
  std::sort(out.entries.begin(), out.entries.end(),
            [](const ChildEntry& a, const ChildEntry& b) { return a.name < b.name; });
  out.ok = true;
  return out;
}

}  // namespace platform
