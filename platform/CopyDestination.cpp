/*
 * Copies one item into a folder held open by its descriptor. Construction opens the folder against
 * the chosen identity, deletes copy temporaries left by runs that are gone, and collects leftovers
 * that must be reported. Each copy first checks that its name is free, then acts on the source's
 * type. A file is written to a new unnamed or temporary file, and a folder is built by TreeCopier
 * under a temporary name; either is then put in place without replacing anything. A failure or
 * stop removes only what this copy made, and every name that had to stay is added to left_ for the
 * caller.
 */
#include "platform/CopyDestination.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Delete.h"
#include "platform/Fd.h"
#include "platform/FolderEntries.h"
#include "platform/NameCodec.h"
#include "platform/Leftovers.h"
#include "platform/Moves.h"
#include "platform/NewItems.h"
#include "platform/OpenWithin.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "platform/PosixSupport.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "platform/TreeCopier.h"

namespace platform {

CopyDestination::CopyDestination(const QString& folder, const ItemIdentity& chosen) {
  // A failed open leaves ok() false, and no clean-up runs in a folder that is not the one chosen.
  if (!folder_.open(folder, chosen)) return;
  removeAbandoned();
  left_ = clearLeftoversAt(folder_.fd(), folder_.path());
}

void CopyDestination::leave(const std::vector<LeftName>& left) {
  for (const LeftName& l : left) left_ << joinPath(folder_.path(), decodeName(l.name));
}

void CopyDestination::removeAbandoned() {
  // A folder we may write to but not read: nothing found.
  const auto abandoned = [](QByteArrayView n) { return isAbandonedTemporary(n, kCopyKind); };
  // Only abandoned copy temporaries on the folder's own mount are deleted; one that is a mount
  // point stays.
  for (const FolderEntry& e : folderEntries(folder_.fd(), abandoned))
    if (onSameMount(folder_.fd(), e.name.constData()))
      deleteTreeAt(folder_.fd(), e.name, joinPath(folder_.path(), decodeName(e.name)));
}

bool CopyDestination::isInside(const ItemIdentity& folder) const {
  // Up from the destination through "..", as the kernel sees it (links and
  // bind mounts resolved), until the root, which is its own parent.
  Fd here(::openat(folder_.fd(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (int depth = 0; here.ok() && depth < 4096; ++depth) {
    const ItemIdentity id = identityOfFd(here.get());
    // An identity that cannot be read counts as inside, so doubt refuses the copy.
    if (!id.known() || folder.matches(id)) return true;
    Fd up(::openat(here.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    // The root's ".." is itself, so matching identities mean the walk reached the top without
    // meeting the source folder.
    if (up.ok() && id.matches(identityOfFd(up.get()))) return false;
    here = std::move(up);
  }
  return true;  // cannot tell: refused
}

void CopyDestination::removeMadeChecked(const QByteArray& name, const ItemIdentity& made) {
  // Only the item this copy made, still under its name: nothing else of the folder.
  struct stat st;
  // A missing name, an unreadable one or another item under it ends here, and nothing is removed.
  if (name.isEmpty() || ::fstatat(folder_.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      !made.matches(st))
    return;
  // Through the checked removal: the last call reaches the item made, never
  // one put under its name since the look above. What it had to leave aside
  // is said.
  QByteArray left;
  removeChosenAt(folder_.fd(), name, joinPath(folder_.path(), decodeName(name)), st, {}, nullptr, true, &left);
  if (!left.isEmpty()) left_ << joinPath(folder_.path(), decodeName(left));
}

bool CopyDestination::copy(const PlacedItem& item, const QString& name, QString* error,
                           const std::atomic<bool>* stop) {
  const QString path = item.path();
  if (!item.ok()) {
    posix::setError(error, item.errorCode(), path);
    return false;
  }
  QByteArray target;
  return checkNames(path, name, &target, error) &&
         copyFrom(item.folderFd(), item.name(), item.stat(), path, target, error, stop);
}

bool CopyDestination::checkNames(const QString& item, const QString& name, QByteArray* target, QString* error) const {
  if (!ok()) {
    if (error) *error = folder_.error();
    return false;
  }
  const QString sourceName = itemName(item);
  // For example, item "/data/a.txt" with an empty name gives finalName "a.txt".
  const QString finalName = name.isEmpty() ? sourceName : name;
  if (item.isEmpty() || finalName == "." || finalName == ".." || finalName.contains('/') ||
      finalName.contains(QChar(0))) {
    posix::setError(error, EINVAL, item);
    return false;
  }
  *target = encodeName(finalName);
  struct stat there;
  // Any answer but ENOENT counts as taken, a dangling link included since the link itself is
  // looked at; the error is then EEXIST.
  if (::fstatat(folder_.fd(), target->constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
    posix::setError(error, EEXIST, joinPath(folder_.path(), finalName));
    return false;
  }
  return true;
}

bool CopyDestination::copyFrom(int srcDir, const QByteArray& srcName, const struct stat& src, const QString& item,
                               const QByteArray& target, QString* error, const std::atomic<bool>* stop) {
  const ItemIdentity source = identityOfStat(src);
  TreeCopier copier(stop);
  bool done;
  if (S_ISREG(src.st_mode)) {
    done = copyFile(srcDir, srcName, source, target, copier);
  } else if (S_ISDIR(src.st_mode)) {
    // A source folder that holds the destination, at any depth, is refused before anything is
    // made.
    if (isInside(source)) {
      posix::setError(error, EINVAL, QStringLiteral("destination inside the source"));
      return false;
    }
    done = copyFolder(srcDir, srcName, source, target, copier);
  } else if (S_ISLNK(src.st_mode)) {
    // A link is made whole under its name in one step: no temporary.
    done = copier.copyLinkAt(srcDir, srcName.constData(), src, folder_.fd(), target.constData(), {});
  } else {
    done = copier.fail(ENOTSUP, {});  // a pipe, a socket or a device
  }
  if (done) return true;
  const QByteArray where = copier.where();
  // The copier's where is relative to the item: item "/src" with where "a/b" reports "/src/a/b".
  posix::setError(error, copier.error(), where.isEmpty() ? item : joinPath(item, decodeName(where)));
  return false;
}

bool CopyDestination::copyFile(int srcDir, const QByteArray& srcName, const ItemIdentity& source,
                               const QByteArray& name, TreeCopier& copier) {
  // O_NOFOLLOW and the identity check after fstat refuse a link or another item put under the name
  // since it was looked at.
  const Fd in(::openat(srcDir, srcName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  struct stat st;
  if (!in.ok() || ::fstat(in.get(), &st) != 0) return copier.fail(errno, {});
  if (!source.matches(st)) return copier.fail(ESTALE, {});  // replaced since it was looked at
  if (!S_ISREG(st.st_mode)) return copier.fail(ENOTSUP, {});
  // Unnamed until whole, so a kill leaves nothing; where the file system
  // cannot, under a temporary name that a later copy recognises.
  QByteArray tmp;
  // A negative result is an errno; tmp stays empty when the file was made unnamed.
  const int opened = openNewFileAt(folder_.fd(), 0600, kCopyKind, &tmp);
  if (opened < 0) return copier.fail(-opened, {});
  Fd out(opened);
  const ItemIdentity made = identityOfFd(out.get());
  bool ok = copier.copyFile(in.get(), st, out.get(), {});
  // Only a named temporary is closed before its move, so a close error fails the copy before it
  // gets its name.
  if (ok && !tmp.isEmpty()) {
    const int err = out.close();
    if (err != 0) ok = copier.fail(err, {});
  }
  if (ok && !copier.stopped()) {
    detail::atStep(detail::Step::CopyFinal, folder_.fd(), name, tmp);
    Moved m;
    m.expected = made;
    const int err = tmp.isEmpty() ? linkUnnamedAt(out.get(), folder_.fd(), name)
                                  : movePrivateNoReplaceAt(folder_.fd(), tmp, folder_.fd(), name,
                                                           MovedKind::NotFolder, &m);
    // Names left behind by the move are reported whether or not it succeeded.
    leave(m.left);
    if (err == 0) {
      // Closing after the link reports errors of writes still pending.
      const int closed = out.close();
      if (closed == 0) return true;
      // A delayed write error: what is there is not whole.
      removeMadeChecked(name, m.landed.known() ? m.landed : made);
      return copier.fail(closed, {});
    }
    copier.fail(err, {});
  }
  // After a failure or stop a named temporary goes; with an empty tmp this call does nothing.
  removeMadeChecked(tmp, made);
  return false;
}

bool CopyDestination::copyFolder(int srcDir, const QByteArray& srcName, const ItemIdentity& source,
                                 const QByteArray& name, TreeCopier& copier) {
  Fd in(::openat(srcDir, srcName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!in.ok() || ::fstat(in.get(), &st) != 0) return copier.fail(errno, {});
  if (!source.matches(st)) return copier.fail(ESTALE, {});
  int err = 0;
  // Tries temporary names of the copy kind, running mkdirat for each, until one is made; an empty
  // result leaves its errno in err.
  const QByteArray tmp = makeUnderTemporaryName(
      kCopyKind, [&](const QByteArray& n) { return ::mkdirat(folder_.fd(), n.constData(), 0700) == 0 ? 0 : errno; },
      &err);
  if (tmp.isEmpty()) return copier.fail(err, {});
  const Fd top(::openat(folder_.fd(), tmp.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const ItemIdentity made = top.ok() ? identityOfFd(top.get()) : ItemIdentity{};
  bool ok = made.known() || copier.fail(errno, {});
  copier.setOwnTop(made);
  // release() hands the source descriptor over, so in no longer closes it.
  if (ok) ok = copier.copyFolder(in.release(), top.get(), {});
  if (ok && !copier.stopped()) {
    detail::atStep(detail::Step::CopyFinal, folder_.fd(), name, tmp);
    Moved m;
    err = movePrivateNoReplaceAt(folder_.fd(), tmp, folder_.fd(), name, MovedKind::Folder, &m);
    leave(m.left);
    if (err == 0) {
      // Mode and times are set only after the rename: until then the top folder stays 0700, and
      // its times are set after the last change inside it.
      copier.finishFolders(top.get());
      ::fchmod(top.get(), st.st_mode & 07777);
      const struct timespec times[2] = {st.st_atim, st.st_mtim};
      ::futimens(top.get(), times);
      return true;
    }
    copier.fail(err, {});
  }
  removeMadeChecked(tmp, made);
  return false;
}

}  // namespace platform
