#include "platform/Delete.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Fd.h"
#include "platform/FileSystemFacts.h"
#include "platform/ItemIdentity.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "platform/PosixSupport.h"
#include "platform/PrivateMoves.h"
#include "platform/PutAside.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "platform/TreeWalker.h"
#include "platform/WaitingAside.h"

namespace platform {

namespace {
// Empties the folder `name` of `parentFd` by a walk that never follows a link
// and never leaves the file system of the folder holding it (a mount point
// inside, a bind mount of the same file system included, is a failure and
// nothing below it is touched); each folder below is removed once everything
// in it is gone, and the folder itself too unless `keepTop`. The walk opens
// the folder only while it is `expected`. Reached from `parentFd` one name
// at a time, so a folder swapped for a link meanwhile cannot send it
// elsewhere; no recursion, so any depth is deleted. Inside the folder held
// and checked, its unlinks go by name, as rm's do. keepGoing: after a failed
// item the rest is still deleted where it can be; otherwise the first error
// ends it. The first error is the one reported.
DeleteOutcome emptyFolder(int parentFd, const QByteArray& name, const QString& path, const ItemIdentity& expected,
                          bool keepTop, bool keepGoing, const std::function<bool()>& stop, QString* error) {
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
    if (keepTop && f.depth == 0) return TreeWalker::Step::Next;
    // Its parent could not be reached again, or it holds what could not be
    // entered (another file system, a folder already on the path): it stays.
    if (f.parentFd < 0) errno = ENOENT;
    if (f.parentFd < 0 || (::unlinkat(f.parentFd, f.name.data(), AT_REMOVEDIR) != 0 && errno != ENOENT)) {
      echec(errno, withoutFinalSlash(*f.path));
      return apresEchec;
    }
    return TreeWalker::Step::Next;
  });
  // The walk opens the name again: it must find the folder looked at before,
  // not one swapped in since.
  detail::atStep(detail::Step::DeleteWalk, parentFd, name);
  const bool complete = walker.walkAt(parentFd, name, path, expected);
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

// The item `name` of `parentFd`, as it is found now (an item nobody chose):
// a file or a link is unlinked (a link's target is never touched); a folder
// is emptied and removed. A missing item is gone already.
DeleteOutcome deleteBelow(int parentFd, const QByteArray& name, const QString& path,
                          const std::function<bool()>& stop, QString* error) {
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
  if (!S_ISDIR(st.st_mode)) {
    if (::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT) return DeleteOutcome::Gone;
    posix::setError(error, errno, path);
    return DeleteOutcome::Failed;
  }
  return emptyFolder(parentFd, name, path, identityOfStat(st), false, false, stop, error);
}

// Private names tried before a removal gives up: one is taken only by a
// leftover of a killed run or by a program watching the folder.
constexpr int kNameTries = 16;

using detail::atStep;
using detail::Step;

// `name` of `folderFd` moved aside under a new private name, `aside`, never
// replacing: a name found taken is followed by another. 0 or errno. What
// stands under the name is not taken for the item expected: it may be of
// another kind, which the check then finds. The removal kind: what a killed
// run leaves under it may be the user's, or another program's item not yet
// put back, so a later run removes it only as a proven second name of an
// item a name of the user's holds, and otherwise says where it is
// (Leftovers.h).
int moveAside(int folderFd, const QByteArray& name, const struct stat& expected, Step step, QByteArray& aside) {
  return moveAsideAt(folderFd, name, kRemovalKind, &aside, identityOfStat(expected), kNameTries,
                     [&](const QByteArray& a) { atStep(step, folderFd, name, a); });
}

// What stands aside is the item expected: the same item, of the same kind,
// and for anything but a folder with the same size and modification time: a
// file system gives a freed inode number to the next new file, so a file
// saved under the name after the one chosen was replaced may bear its
// number. Where names own their numbers (sshfs), a change made on the other
// side keeps the number of the name: the mode and owner must match too, and
// a folder's time but where the removal itself emptied it.
bool stillExpected(int folderFd, const struct stat& st, const struct stat& expected, bool emptied) {
  if (!sameItemAndKind(st, expected)) return false;
  const bool times = st.st_mtim.tv_sec == expected.st_mtim.tv_sec && st.st_mtim.tv_nsec == expected.st_mtim.tv_nsec;
  const bool folder = S_ISDIR(st.st_mode);
  if (!folder && (!times || st.st_size != expected.st_size)) return false;
  if (!namesOwnNumbers(folderFd, identityOfStat(expected))) return true;
  return st.st_mode == expected.st_mode && st.st_uid == expected.st_uid && st.st_gid == expected.st_gid &&
         (emptied || times);
}

// Where a removal reports: its error, and the private name where what it put
// aside had to stay.
struct Report {
  QString* error;
  QByteArray* leftAside;
};

// The removal fails with `err`. `left`, when not empty, is the private name
// where anything of what was moved aside stays (the item, or a second name
// of it gone back), which the report names; `retour`, when not 0, is why the
// item itself could not go back: the error then says where it is.
DeleteOutcome failed(const QByteArray& left, const QString& path, int err, int retour, const Report& report) {
  QString* error = report.error;
  posix::setError(error, err, path);
  if (!left.isEmpty() && report.leftAside) *report.leftAside = left;
  if (retour != 0 && error) {
    QString ou;
    posix::setError(&ou, retour, joinPath(parentPath(path), decodeName(left)));
    *error += QStringLiteral("; left under ") + ou;
  }
  return DeleteOutcome::Failed;
}

// What stands under `aside`, moved there from `name`, checked (PutAside.h):
// true when it is the item expected (`emptied`: a folder the removal
// emptied); anything else goes back under the name, and the removal fails.
bool provenAside(int folderFd, const QByteArray& name, const QString& path, const struct stat& expected,
                 bool emptied, const QByteArray& aside, const Report& report) {
  const AsideEnd end = checkAsideAt(
      folderFd, aside, [&](const struct stat& st) { return stillExpected(folderFd, st, expected, emptied); },
      putBackUnder(folderFd, aside, name));
  if (end.err == 0) return true;
  failed(end.left, path, ESTALE, end.backErr, report);
  return false;
}

bool checkedAside(int folderFd, const QByteArray& name, const QString& path, const struct stat& expected,
                  bool emptied, const QByteArray& aside, const Report& report) {
  atStep(Step::RemovalCheck, folderFd, name, aside);
  return provenAside(folderFd, name, path, expected, emptied, aside, report);
}

// `name` moved aside under a new private name, `aside`, and checked there.
bool setAside(int folderFd, const QByteArray& name, const QString& path, const struct stat& expected, bool emptied,
              const Report& report, QByteArray& aside) {
  if (const int e = moveAside(folderFd, name, expected, Step::RemovalMoveAside, aside); e != 0) {
    posix::setError(report.error, e, path);
    return false;
  }
  return checkedAside(folderFd, name, path, expected, emptied, aside, report);
}

// The item checked under `aside` goes: the last call, by that private name;
// refused, the item goes back under its name. `stepTaken`: its step is past.
DeleteOutcome removeAside(int folderFd, const QByteArray& name, const QString& path, bool folder,
                          const QByteArray& aside, const Report& report, bool stepTaken = false) {
  if (!stepTaken) atStep(Step::RemovalRemove, folderFd, name, aside);
  const AsideEnd end = removeAsideAt(folderFd, aside, folder, putBackUnder(folderFd, aside, name));
  return end.err == 0 ? DeleteOutcome::Gone : failed(end.left, path, end.err, end.backErr, report);
}

// Whether an item read as `st` may wait aside for the next one, and be
// renamed over the one waiting (ChosenRemovals): not a folder, and with one
// name only. A rename between two names of one item does nothing, and the
// next item's name would stay: only a program that knows the private name
// could give the item waiting another name.
bool mayWait(const struct stat& st) { return !S_ISDIR(st.st_mode) && st.st_nlink == 1; }

// Where an item a removal of `itemPath` put aside under `aside` stays.
QString leftPath(const QString& itemPath, const QByteArray& aside) {
  return joinPath(parentPath(itemPath), decodeName(aside));
}

// How a folder proven removable leaves its name.
enum class FolderWay {
  Refused,  // it may not go (the report says why): nothing was touched
  Aside,    // it goes aside, as any item
  InPlace,  // its file system will not move it (EXDEV): it goes where it stands
};

// A folder's removal ends with a call on its name in `folderFd`, which that
// folder may refuse (no write access, another user's item under the sticky
// bit, an immutable folder, a read-only mount): rename asks the same. So the
// folder is moved aside and back before anything inside it is touched, and
// checked while aside. The kernel asks those questions before the file
// system's own answer: an EXDEV (a folder the file system will not move)
// comes only once they are answered yes.
FolderWay proveRemovable(int folderFd, const QByteArray& name, const QString& path, const struct stat& expected,
                         const Report& report) {
  QByteArray aside;
  if (const int e = moveAside(folderFd, name, expected, Step::RemovalProve, aside); e != 0) {
    if (e == EXDEV) return FolderWay::InPlace;
    posix::setError(report.error, e, path);
    return FolderWay::Refused;
  }
  if (!provenAside(folderFd, name, path, expected, false, aside, report)) return FolderWay::Refused;
  atStep(Step::RemovalProveBack, folderFd, name, aside);
  QByteArray left;
  if (const int retour = putBackAt(folderFd, aside, name, MovedKind::Folder, identityOfStat(expected), &left)) {
    failed(left, path, retour, retour, report);  // its name taken meanwhile: whole, aside
    return FolderWay::Refused;
  }
  return FolderWay::Aside;
}

// ---- A folder removed where it stands (Delete.h) --------------------------

// The folder `folderFd` is append-only or immutable: nothing in it can be
// removed. Asked of the file system's own flags before anything is made
// there; where they cannot be read, the removal of a folder of ours tells.
bool keepsWhatIsIn(int folderFd) {
  Fd dir(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  int flags = 0;
  return dir.ok() && ::ioctl(dir.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
         (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

// A folder of ours made in `folderFd` and removed at once: the file system
// itself removes a folder there. 0 or errno; where ours could not go,
// `*stays` names it.
int ourFolderGoes(int folderFd, QByteArray* stays) {
  if (keepsWhatIsIn(folderFd)) return EPERM;
  int err = 0;
  const QByteArray ours = makeUnderTemporaryName(
      kProbeKind, [&](const QByteArray& n) { return ::mkdirat(folderFd, n.constData(), 0700) == 0 ? 0 : errno; },
      &err);
  if (ours.isEmpty()) return err;
  atStep(Step::RemovalProbed, folderFd, {}, ours);
  if (::unlinkat(folderFd, ours.constData(), AT_REMOVEDIR) == 0) return 0;
  *stays = ours;
  return errno;
}

// The folder `name` held (`held`, never through a link) and read (`st`):
// 0 when it is the folder expected and may go, else errno (ESTALE: another
// item under the name); `*stays` names a folder of ours that could not go.
int holdInPlace(int folderFd, const QByteArray& name, const struct stat& expected, Fd& held, struct stat& st,
                QByteArray* stays) {
  atStep(Step::RemovalHold, folderFd, name);
  held.reset(::openat(folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!held.ok()) return errno == ENOTDIR || errno == ELOOP ? ESTALE : errno;
  if (::fstat(held.get(), &st) != 0) return errno;
  if (!stillExpected(folderFd, st, expected, false)) return ESTALE;
  return ourFolderGoes(folderFd, stays);
}

// The emptied folder `held` (read as `st`), found again under its name,
// removed by it: rmdir removes only an empty folder. 0 or errno.
int removeEmptiedInPlace(int folderFd, const QByteArray& name, const struct stat& st) {
  atStep(Step::RemovalCheck, folderFd, name);
  struct stat now;
  if (::fstatat(folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!sameItemAndKind(now, st)) return ESTALE;
  atStep(Step::RemovalRemove, folderFd, name);
  return ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// A folder its file system will not move, proven removable by that refusal:
// held while it is checked, emptied and removed, so that its number cannot
// be given to another folder meanwhile.
DeleteOutcome removeInPlace(int folderFd, const QByteArray& name, const QString& path, const struct stat& expected,
                            const std::function<bool()>& stop, bool keepGoing, const Report& report) {
  Fd held;
  struct stat st;
  QByteArray stays;
  int e = holdInPlace(folderFd, name, expected, held, st, &stays);
  if (!stays.isEmpty()) return failed(stays, path, e, e, report);
  if (e == 0) {
    const DeleteOutcome vide =
        emptyFolder(folderFd, name, path, identityOfStat(st), true, keepGoing, stop, report.error);
    if (vide != DeleteOutcome::Gone) return vide;  // what stays, stays under its name
    e = removeEmptiedInPlace(folderFd, name, st);
  }
  if (e == 0) return DeleteOutcome::Gone;
  posix::setError(report.error, e, path);
  return DeleteOutcome::Failed;
}
}  // namespace

DeleteOutcome removeChosenAt(int folderFd, const QByteArray& name, const QString& path, const struct stat& expected,
                             const std::function<bool()>& stop, QString* error, bool keepGoing,
                             QByteArray* leftAside) {
  if (leftAside) leftAside->clear();
  const Report report{error, leftAside};
  if (stop && stop()) {
    posix::setError(error, ECANCELED, path);
    return DeleteOutcome::Stopped;
  }
  const bool folder = S_ISDIR(expected.st_mode);
  if (folder) {
    const FolderWay voie = proveRemovable(folderFd, name, path, expected, report);
    if (voie == FolderWay::Refused) return DeleteOutcome::Failed;
    if (voie == FolderWay::InPlace) return removeInPlace(folderFd, name, path, expected, stop, keepGoing, report);
    const DeleteOutcome vide =
        emptyFolder(folderFd, name, path, identityOfStat(expected), true, keepGoing, stop, error);
    if (vide != DeleteOutcome::Gone) return vide;
  }
  QByteArray aside;
  if (!setAside(folderFd, name, path, expected, folder, report, aside)) return DeleteOutcome::Failed;
  return removeAside(folderFd, name, path, folder, aside, report);
}

bool deleteTree(const PlacedItem& item, QString* error, const std::atomic<bool>* stop, QString* left) {
  if (left) left->clear();
  if (!item.ok()) {
    posix::setError(error, item.errorCode(), item.path());
    return false;
  }
  const std::function<bool()> stopTest = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  // The path names the item in an error and the entries of a folder's walk:
  // a row's file without an error asked for needs none (rows come by the
  // thousand). Whatever stands under the name afterwards is not the item,
  // which was removed under its private name.
  const bool nomme = error || S_ISDIR(item.stat().st_mode);
  QByteArray aside;
  if (removeChosenAt(item.folderFd(), item.name(), nomme ? item.path() : QString(), item.stat(), stopTest, error,
                     true, &aside) == DeleteOutcome::Gone)
    return true;
  if (left && !aside.isEmpty()) *left = leftPath(item.path(), aside);
  return false;
}

// ---- Removals one after another -----------------------------------------

struct ChosenRemovals::Waiting {
  WaitingAside aside;
  QString path;  // the item's, for where it may have to stay
  size_t index = 0;
};

ChosenRemovals::ChosenRemovals(const std::atomic<bool>* stop) : stop_(stop), waiting_(std::make_unique<Waiting>()) {}

ChosenRemovals::~ChosenRemovals() { finish(); }

void ChosenRemovals::remove(const PlacedItem& item) {
  const size_t index = gone_.size();
  gone_.push_back(0);
  const bool stopped = stop_ && stop_->load(std::memory_order_relaxed);
  if (!stopped && item.ok() && renameOverWaiting(item, index)) return;
  finish();
  if (stopped || !item.ok()) return;
  const struct stat& expected = item.stat();
  if (!mayWait(expected) || !flagsKnownRefused(identityOfStat(expected)) ||
      namesOwnNumbers(item.folderFd(), identityOfStat(expected))) {
    QString left;
    gone_[index] = deleteTree(item, nullptr, stop_, &left);
    if (!left.isEmpty()) left_ << left;
    return;
  }
  // Moved aside and checked as removeChosenAt does, it waits for the next one.
  QByteArray aside, left;
  if (setAside(item.folderFd(), item.name(), QString(), expected, false, {nullptr, &left}, aside) &&
      !wait(item, index, aside))
    gone_[index] = removeAside(item.folderFd(), item.name(), QString(), false, aside, {nullptr, &left}) ==
                   DeleteOutcome::Gone;
  if (!left.isEmpty()) left_ << leftPath(item.path(), left);
}

bool ChosenRemovals::renameOverWaiting(const PlacedItem& item, size_t index) {
  Waiting& w = *waiting_;
  const struct stat& expected = item.stat();
  // Its folder told by identity: the descriptor's number may be another folder's now.
  if (!mayWait(expected) || !w.aside.waitsIn(item.folder().identity())) return false;
  const int fd = w.aside.folderFd();
  QByteArray aside = w.aside.aside();
  atStep(Step::RemovalRemove, fd, w.aside.name(), aside);
  atStep(Step::RemovalMoveAside, fd, item.name(), aside);
  if (w.aside.renameOver(item.name(), &aside) != 0) {
    // Nothing moved: the one waiting goes by its own unlink, and the item the
    // ordinary way.
    release(true);
    return false;
  }
  gone_[w.index] = 1;
  QByteArray left;
  if (checkedAside(fd, item.name(), QString(), expected, false, aside, {nullptr, &left})) {
    if (!wait(item, index, aside))  // the same folder, held already: it waits
      gone_[index] = removeAside(fd, item.name(), QString(), false, aside, {nullptr, &left}) == DeleteOutcome::Gone;
  } else {
    w.aside.letGo();  // what stood there went back: nothing of ours waits
  }
  if (!left.isEmpty()) left_ << leftPath(item.path(), left);
  return true;
}

bool ChosenRemovals::wait(const PlacedItem& item, size_t index, const QByteArray& aside) {
  Waiting& w = *waiting_;
  if (!w.aside.hold(item.folderFd(), item.folder().identity(), aside, item.name())) return false;
  w.path = item.path();
  w.index = index;
  return true;
}

void ChosenRemovals::finish() { release(false); }

void ChosenRemovals::release(bool stepTaken) {
  Waiting& w = *waiting_;
  const bool waited = w.aside.waiting();
  if (waited && !stepTaken) atStep(Step::RemovalRemove, w.aside.folderFd(), w.aside.name(), w.aside.aside());
  QByteArray left;
  const int err = w.aside.release(&left);  // lets go of its folder in any case
  if (waited) gone_[w.index] = err == 0;
  if (!left.isEmpty()) left_ << leftPath(w.path, left);
}

DeleteOutcome deleteTreeAt(int folderFd, const QByteArray& name, const QString& path,
                           const std::function<bool()>& stop, QString* error) {
  return deleteBelow(folderFd, name, path, stop, error);
}

}  // namespace platform
