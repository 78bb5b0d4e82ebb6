/*
 * Lists a folder's entries by opening "." afresh from `dir` and reading it with readdir, keeping
 * each name `keep` accepts with the number the listing gives; a listing ended by an error yields
 * nothing.
 */
#include "platform/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>

#include "platform/Fd.h"
#include "platform/TestSteps.h"

namespace platform {

std::vector<FolderEntry> folderEntries(int dir, const std::function<bool(QByteArrayView name)>& keep,
                                       bool* readable) {
  std::vector<FolderEntry> entries;
  Fd list(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  DIR* d = list.ok() ? ::fdopendir(list.get()) : nullptr;
  if (readable) *readable = d != nullptr;
  if (!d) return entries;
  // From here the DIR owns the descriptor and closedir closes it; without release the Fd would
  // close it a second time.
  list.release();
  for (;;) {
    // Cleared before each readdir: a null return means either the end or an error, which only
    // errno tells apart.
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) break;
    const QByteArrayView n(e->d_name);
    if (n == "." || n == ".." || (keep && !keep(n))) continue;
    entries.push_back({QByteArray(e->d_name), e->d_ino});
    detail::atStep(detail::Step::FolderListing, dir, entries.back().name);
  }
  // A listing cut short (the server gone, an I/O error) is not the folder's.
  const bool whole = errno == 0;
  ::closedir(d);
  if (!whole) entries.clear();
  if (readable) *readable = whole;
  return entries;
}

}  // namespace platform
