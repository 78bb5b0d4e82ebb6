#include "platform/Delete.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ItemIdentity.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "platform/PosixSupport.h"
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
std::function<void(const QString&)>& walkHook() {
  static std::function<void(const QString&)> h;
  return h;
}
}  // namespace

namespace detail {
void setDeleteWalkHook(std::function<void(const QString& path)> hook) { walkHook() = std::move(hook); }
}  // namespace detail

namespace {
// The one recursive delete. A file or a link is unlinked (a link's target is
// never touched); a folder is emptied by a walk that never follows a link and
// never leaves the file system of the folder holding the item (a mount point
// inside, a bind mount of the same file system included, is a failure and
// nothing below it is touched), then removed. Reached from `parentFd` one
// name at a time, so a folder swapped for a link meanwhile cannot send it
// elsewhere; no recursion, so any depth is deleted. `stop` is tested before
// each item. keepGoing: after a failed item the rest is still deleted where
// it can be; otherwise the first error ends it. The first error is the one
// reported.
// expected: only that item is deleted (another found under its name is ESTALE).
DeleteOutcome deleteBelow(int parentFd, const QByteArray& name, const QString& path, bool keepGoing,
                          const std::function<bool()>& stop, QString* error,
                          const struct stat* expected = nullptr) {
  if (stop && stop()) {
    posix::setError(error, ECANCELED, path);
    return DeleteOutcome::Stopped;
  }
  struct stat st;
  if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return DeleteOutcome::Gone;
    posix::setError(error, errno, path);
    return DeleteOutcome::Failed;
  }
  if (expected && !sameItemAndKind(st, *expected)) {
    posix::setError(error, ESTALE, path);
    return DeleteOutcome::Failed;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT) return DeleteOutcome::Gone;
    posix::setError(error, errno, path);
    return DeleteOutcome::Failed;
  }
  // A folder: each folder removed once everything below it is gone.
  int erreur = 0;
  QString ou;
  const auto echec = [&](int e, const QString& chemin) {
    if (erreur) return;
    erreur = e;
    ou = chemin;
  };
  const TreeWalker::Step apresEchec = keepGoing ? TreeWalker::Step::Next : TreeWalker::Step::Stop;
  WalkOptions options;
  options.childrenFirst = true;
  options.oneFileSystem = true;
  TreeWalker walker(
      options,
      [&](const WalkEntry& e) {
        if (e.isFolder()) return TreeWalker::Step::Enter;
        if (::unlinkat(e.folderFd, e.name.data(), 0) != 0 && errno != ENOENT) {
          echec(errno, e.path());
          return apresEchec;
        }
        return TreeWalker::Step::Next;
      },
      [&](const QString& folder, int e) { echec(e, folder); },
      [&] { return (!keepGoing && erreur != 0) || (stop && stop()); });
  walker.setFolderLeft([&](const WalkFolder& f) {
    // Its parent could not be reached again, or it holds what could not be
    // entered (another file system, a folder already on the path): it stays.
    if (f.parentFd < 0) errno = ENOENT;
    if (f.parentFd < 0 || (::unlinkat(f.parentFd, f.name.data(), AT_REMOVEDIR) != 0 && errno != ENOENT)) {
      echec(errno, withoutFinalSlash(*f.path));
      return apresEchec;
    }
    return TreeWalker::Step::Next;
  });
  // The walk opens the name again: it must find the folder looked at above,
  // not one swapped in since.
  if (walkHook()) walkHook()(path);
  const bool complete = walker.walkAt(parentFd, name, path, identityOfStat(st));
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

// Never the whole system, nor a folder named through "." or "..".
bool refusedName(const QString& name) { return name == "/" || name == "." || name == ".." || name.isEmpty(); }

// The item `name` of the folder `parent`, going on after a failed child; a
// missing item, or one there again under its name afterwards, is no success.
bool deleteWhole(int parent, const QByteArray& name, const QString& path, const struct stat* expected,
                 const std::atomic<bool>* stop, QString* error) {
  struct stat st;
  if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    posix::setError(error, errno, path);  // nothing there is no success
    return false;
  }
  if (expected && !sameItemAndKind(st, *expected)) {
    posix::setError(error, ESTALE, path);
    return false;
  }
  const std::function<bool()> stopTest = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  if (deleteBelow(parent, name, path, true, stopTest, error, expected) != DeleteOutcome::Gone) return false;
  if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    posix::setError(error, EEXIST, path);
    return false;
  }
  return true;
}
}  // namespace

bool deleteTree(const QString& path, QString* error, const std::atomic<bool>* stop) {
  const QString name = itemName(path);
  if (path.isEmpty() || refusedName(name)) {
    posix::setError(error, EPERM, path);
    return false;
  }
  // The folder holding the item is taken as named; everything below it is
  // reached from it.
  const QString top = withoutFinalSlash(path);
  const int parent = ::open(encodeName(parentPath(top)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) {
    posix::setError(error, errno, path);
    return false;
  }
  const bool gone = deleteWhole(parent, encodeName(name), top, nullptr, stop, error);
  ::close(parent);
  return gone;
}

bool deleteTree(const PlacedItem& item, QString* error, const std::atomic<bool>* stop) {
  if (!item.ok() || refusedName(decodeName(item.name()))) {
    posix::setError(error, item.ok() ? EPERM : item.errorCode(), item.path());
    return false;
  }
  return deleteWhole(item.folderFd(), item.name(), item.path(), &item.stat(), stop, error);
}

DeleteOutcome deleteTreeAt(int folderFd, const QByteArray& name, const QString& path,
                           const std::function<bool()>& stop, QString* error) {
  return deleteBelow(folderFd, name, path, false, stop, error);
}

}  // namespace platform
