#include "platform/Delete.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/SafeTree.h"
#include "platform/TreeWalker.h"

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

DeleteOutcome deleteTreeAt(int folderFd, const QByteArray& name, const QString& path,
                           const std::function<bool()>& stop, QString* error) {
  if (stop && stop()) {
    posix::setError(error, ECANCELED, path);
    return DeleteOutcome::Stopped;
  }
  struct stat st;
  if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return DeleteOutcome::Gone;
    posix::setError(error, errno, path);
    return DeleteOutcome::Failed;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(folderFd, name.constData(), 0) == 0 || errno == ENOENT) return DeleteOutcome::Gone;
    posix::setError(error, errno, path);
    return DeleteOutcome::Failed;
  }
  // A folder: its children first, each folder removed once everything below
  // it is gone. The first error ends the walk.
  int erreur = 0;
  QString ou;
  const auto echec = [&](int e, const QString& chemin) {
    if (erreur) return;
    erreur = e;
    ou = chemin;
  };
  WalkOptions options;
  options.childrenFirst = true;
  TreeWalker walker(
      options,
      [&](const WalkEntry& e) {
        if (e.isFolder()) return TreeWalker::Step::Enter;
        if (::unlinkat(e.folderFd, e.name.data(), 0) != 0 && errno != ENOENT) {
          echec(errno, e.path());
          return TreeWalker::Step::Stop;
        }
        return TreeWalker::Step::Next;
      },
      [&](const QString& folder, int e) { echec(e, folder); },
      [&] { return erreur != 0 || (stop && stop()); });
  walker.setFolderLeft([&](const WalkFolder& f) {
    // Its parent could not be reached again, or it holds what could not be
    // entered (a folder already on the path): the folder stays.
    if (f.parentFd < 0) errno = ENOENT;
    if (f.parentFd < 0 || (::unlinkat(f.parentFd, f.name.data(), AT_REMOVEDIR) != 0 && errno != ENOENT)) {
      echec(errno, withoutFinalSlash(*f.path));
      return TreeWalker::Step::Stop;
    }
    return TreeWalker::Step::Next;
  });
  const bool complete = walker.walkAt(folderFd, name, path);
  if (erreur) {
    posix::setError(error, erreur, ou);
    return DeleteOutcome::Failed;
  }
  if (!complete) {
    posix::setError(error, ECANCELED, path);
    return DeleteOutcome::Stopped;
  }
  return DeleteOutcome::Gone;
}

}  // namespace platform
