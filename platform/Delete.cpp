#include "platform/Delete.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/SafeTree.h"

namespace platform {

bool deleteItem(const QString& path, QString* error) {
  const QByteArray p = posix::itemPath(path);
  struct stat st;
  if (!posix::lstatPath(p, st)) {
    posix::setError(error, errno, path);
    return false;
  }
  const int r = S_ISDIR(st.st_mode) ? ::rmdir(p.constData()) : ::unlink(p.constData());
  if (r != 0) {
    posix::setError(error, errno, path);
    return false;
  }
  if (posix::lstatPath(p, st)) {
    posix::setError(error, EEXIST, path);
    return false;
  }
  return true;
}

namespace {
bool stopAsked(const std::atomic<bool>* stop, const QString& path, QString* error) {
  if (!stop || !stop->load(std::memory_order_relaxed)) return false;
  posix::setError(error, ECANCELED, path);
  return true;
}

// A folder's contents first, then the item; goes on after a failed child.
bool deleteIn(const SafeTree& tree, const QString& path, QString* error, const std::atomic<bool>* stop) {
  if (stopAsked(stop, path, error)) return false;
  struct stat st;
  if (!tree.lstat(path, st)) {
    posix::setError(error, errno, path);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    const Listing list = tree.list(path);
    if (!list.ok) {
      posix::setError(error, list.error, path);
      return false;
    }
    bool allGone = true;
    for (const ChildEntry& e : list.entries) {
      if (!deleteIn(tree, path + u'/' + e.name, allGone ? error : nullptr, stop)) allGone = false;
      if (stopAsked(stop, path, allGone ? error : nullptr)) return false;
    }
    if (!allGone) return false;
  }
  if (!tree.remove(path)) {
    posix::setError(error, errno, path);
    return false;
  }
  if (tree.exists(path)) {
    posix::setError(error, EEXIST, path);
    return false;
  }
  return true;
}
}  // namespace

bool deleteTree(const QString& path, QString* error, const std::atomic<bool>* stop) {
  const QString name = itemName(path);
  if (name == "/" || name == "." || name == ".." || path.isEmpty()) {
    // Never the whole system, nor a folder named through "." or "..".
    posix::setError(error, EPERM, path);
    return false;
  }
  // Walked from the top one name at a time, never through a link: a folder
  // swapped for a link meanwhile cannot send the deletion elsewhere.
  const QString top = withoutFinalSlash(path);
  const SafeTree tree(top);
  return deleteIn(tree, top, error, stop);
}

}  // namespace platform
