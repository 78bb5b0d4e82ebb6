#include "platform/Rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <climits>

#include "platform/Fd.h"
#include "platform/ItemIdentity.h"
#include "platform/MoveNoReplace.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/Seams.h"

namespace platform {

namespace {
std::function<void()>& stepHook() {
  static std::function<void()> h;
  return h;
}

void betweenSteps() {
  if (stepHook()) stepHook()();
}

bool validPlainName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && name != "." && name != ".." && !name.contains(QChar(0));
}

int renameNoReplace(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) {
  return moveNoReplaceAt(fromDir, from, toDir, to);
}

// Moves an item aside under a private name beside `beside`, by `move` (a
// rename to the name it is given, never replacing): 0 and that name in
// `aside`, or the error.
template <typename Move>
int moveAside(const Move& move, const QByteArray& beside, QByteArray& aside) {
  int err = EEXIST;
  for (int attempt = 0; attempt < 20 && err == EEXIST; ++attempt) {
    aside = detail::besideName(beside);
    err = move(aside);
  }
  return err;
}

// The folder holding `path`, opened once for all the steps.
int openParent(const QString& path) {
  return ::open(encodeName(parentPath(path)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool sameItem(int dirA, const QByteArray& a, int dirB, const QByteArray& b) {
  struct stat x, y;
  return ::fstatat(dirA, a.constData(), &x, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstatat(dirB, b.constData(), &y, AT_SYMLINK_NOFOLLOW) == 0 && identityOfStat(x).matches(y);
}

bool presentAt(int dir, const QByteArray& name) {
  struct stat st;
  return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

}  // namespace

namespace detail {
int renameThroughTemporaryAt(int dir, const QByteArray& from, const QByteArray& to) {
  QByteArray tmp;
  int err = moveAside([&](const QByteArray& a) { return renameNoReplace(dir, from, dir, a); }, to, tmp);
  if (err != 0) return err;
  betweenSteps();
  err = renameNoReplace(dir, tmp, dir, to);
  if (err != 0) renameNoReplace(dir, tmp, dir, from);  // put the item back under its own name
  return err;
}

}  // namespace detail

namespace {
// The rename of `from` of fromDir to `to` of toDir, never replacing (on a
// file system without RENAME_NOREPLACE too: MoveNoReplace.h), and the way
// around a case-only change on a case-folding file system (the destination
// found is the item itself).
int renameAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, bool sameFolder) {
  const int err = renameNoReplace(fromDir, from, toDir, to);
  if (err == EEXIST && sameFolder && from != to &&
      decodeName(from).compare(decodeName(to), Qt::CaseInsensitive) == 0 && sameItem(fromDir, from, toDir, to))
    return detail::renameThroughTemporaryAt(fromDir, from, to);
  return err;
}

bool holds(int dir, const QByteArray& name, const ItemIdentity& expected) {
  struct stat st;
  return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && expected.matches(st);
}

void beforeFinalStep(const QByteArray& name) {
  if (const Seams::FinalStepHook& hook = Seams::finalStepHook()) hook(name);
}

// One item moved within its folder, never replacing (through a hard link
// where the file system has no RENAME_NOREPLACE).
int moveAt(int dir, const QByteArray& from, const QByteArray& to) { return renameAt(dir, from, dir, to, false); }

// An item this put-back moved goes back to where it was found; if even that
// fails it is said where it stands.
void returnTo(int dir, const QByteArray& from, const QByteArray& to, QByteArray* stray) {
  if (moveAt(dir, from, to) != 0 && stray) *stray = from;
}

// Linux has no rename that checks what it moves: between a check and the
// rename by name, another program may exchange what the name holds. So the
// item goes first under a private name, where it is checked: only the
// expected item goes on, anything else goes back at once. The private name
// is new and unlisted, so a second exchange there needs a program watching
// the folder; even that is read back after the last step, and what was
// taken goes back to the private name it was taken from. Each step moves one
// item by one rename, never replacing, so nothing is ever lost: at worst an
// item stands under a name it was not given by its owner, which is said.
int putBackAt(int dir, const QByteArray& name, const ItemIdentity& expected, const QByteArray& back,
              QByteArray* stray) {
  beforeFinalStep(name);
  QByteArray aside;
  if (const int err = moveAside([&](const QByteArray& a) { return moveAt(dir, name, a); }, back, aside)) return err;
  if (!holds(dir, aside, expected)) {
    returnTo(dir, aside, name, stray);
    return ESTALE;
  }
  beforeFinalStep(aside);
  if (const int err = moveAt(dir, aside, back)) {
    returnTo(dir, aside, name, stray);
    return err;
  }
  if (!holds(dir, back, expected)) {
    returnTo(dir, back, aside, stray);
    return ESTALE;
  }
  return 0;
}

bool done(int err, QString* error) {
  if (err == 0) return true;
  posix::setError(error, err);
  return false;
}
}  // namespace

namespace detail {
QByteArray besideName(const QByteArray& name) {
  const QByteArray suffix = ".bm-rename-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
  return name.left(NAME_MAX - suffix.size()) + suffix;
}

void setRenameStepHook(std::function<void()> hook) { stepHook() = std::move(hook); }
}  // namespace detail

bool renameInPlace(const QString& path, const QString& newName, QString* error) {
  return renameInFolder(-1, path, newName, error);
}

bool renameInFolder(int folderFd, const QString& path, const QString& newName, QString* error) {
  const QString name = itemName(path);
  if (!validPlainName(newName) || name == "/") {
    posix::setError(error, EINVAL);
    return false;
  }
  Fd own;
  if (folderFd < 0) {
    own.reset(openParent(path));
    if (!own.ok()) return done(errno, error);
    folderFd = own.get();
  }
  const QByteArray f = encodeName(name);
  if (name == newName) return done(presentAt(folderFd, f) ? 0 : ENOENT, error);
  return done(renameAt(folderFd, f, folderFd, encodeName(newName), true), error);
}

bool putBackInFolder(int folderFd, const QByteArray& name, const ItemIdentity& expected, const QByteArray& back,
                     QByteArray* stray, QString* error) {
  if (stray) stray->clear();
  if (folderFd < 0 || !validPlainName(decodeName(back)) || !validPlainName(decodeName(name))) {
    posix::setError(error, EINVAL);
    return false;
  }
  return done(putBackAt(folderFd, name, expected, back, stray), error);
}

}  // namespace platform
