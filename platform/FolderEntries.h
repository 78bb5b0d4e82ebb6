#pragma once
// The names of a folder as the file system lists them now, read once
// through a descriptor of their own (a listing is asked of the file system:
// no cache of names answers it), with the number each entry gives. For the
// clean-ups that look for names of ours (internal to platform/).

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <vector>

namespace platform {

struct FolderEntry {
  QByteArray name;
  ino_t number;  // as the listing gives it (a FUSE file system may give others than lstat)
};

// The entries of the folder `dir` ("." and ".." left out) for which `keep`
// (when given) is true. Empty, with *readable false (when given), when the
// folder cannot be read, or its listing fails part way: a part is never
// taken for the whole.
std::vector<FolderEntry> folderEntries(int dir, const std::function<bool(QByteArrayView name)>& keep = {},
                                       bool* readable = nullptr);

}  // namespace platform
