#include "platform/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>

#include "platform/Fd.h"

namespace platform {

std::vector<FolderEntry> folderEntries(int dir, const std::function<bool(QByteArrayView name)>& keep,
                                       bool* readable) {
  std::vector<FolderEntry> entries;
  Fd list(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* d = list.ok() ? ::fdopendir(list.get()) : nullptr;
  if (readable) *readable = d != nullptr;
  if (!d) return entries;
  list.release();
  while (const dirent* e = ::readdir(d)) {
    const QByteArrayView n(e->d_name);
    if (n == "." || n == ".." || (keep && !keep(n))) continue;
    entries.push_back({QByteArray(e->d_name), e->d_ino});
  }
  ::closedir(d);
  return entries;
}

}  // namespace platform
