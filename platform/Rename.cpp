#include "platform/Rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/Fd.h"
#include "platform/ItemIdentity.h"
#include "platform/Looks.h"
#include "platform/Moves.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/PrivateMoves.h"
#include "platform/Seams.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"

namespace platform {

using detail::atStep;
using detail::Step;

namespace {
bool validPlainName(const QString& name) {
  return !name.isEmpty() && !name.contains('/') && name != "." && name != ".." && !name.contains(QChar(0));
}

// The folder holding `path`, opened once for all the steps.
int openParent(const QString& path) {
  return ::open(encodeName(parentPath(path)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool presentAt(int dir, const QByteArray& name) {
  struct stat st;
  return ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

}  // namespace

namespace detail {
int renameThroughTemporaryAt(int dir, const QByteArray& from, const QByteArray& to, Moved* moved) {
  // Beside the new name: a kill between the steps leaves the item there,
  // visible, where a later run says it stands.
  QByteArray tmp;
  int err = 0;
  Moved first;
  if (moved) first.expected = moved->expected;
  tmp = firstFreeName(
      [&] { return besideName(to, kCaseKind); },
      [&](const QByteArray& t) { return moveNoReplaceAt(dir, from, dir, t, MovedKind::Unknown, &first); }, &err);
  if (tmp.isEmpty()) return err;
  atStep(Step::CaseBetween, dir, from, tmp);
  Moved second;
  second.expected = first.landed.known() ? first.landed : first.expected;
  err = movePrivateNoReplaceAt(dir, tmp, dir, to, MovedKind::Unknown, &second);
  QByteArray back;  // back under its own name; what stays under the temporary is said
  if (err != 0) putBackAt(dir, tmp, from, MovedKind::Unknown, second.expected, &back);
  if (!moved) return err;
  // What any of the moves left under a name the user did not give.
  for (const Moved* part : {&first, &second})
    moved->left.insert(moved->left.end(), part->left.begin(), part->left.end());
  if (!back.isEmpty()) moved->left.push_back({dir, back});
  if (err == 0) moved->landed = second.landed.known() ? second.landed : first.landed;
  return err;
}
}  // namespace detail

namespace {
// The rename of `from` of fromDir to `to` of toDir, never replacing (on a
// file system without RENAME_NOREPLACE too: FsWays.h), and the way around a
// case-only change on a case-folding file system (the destination found is
// the item itself). A new name found holding anything else refuses the
// rename: nothing found there is ever taken for the program's own.
int renameAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, bool sameFolder, Moved* moved) {
  const int err = moveNoReplaceAt(fromDir, from, toDir, to, MovedKind::Unknown, moved);
  if (err != EEXIST || !sameFolder || from == to ||
      decodeName(from).compare(decodeName(to), Qt::CaseInsensitive) != 0)
    return err;
  // The new name found holding the item itself (one lstat each).
  struct stat x;
  if (lookAt(fromDir, from, &x) != 0 || !holdsAt(toDir, to, identityOfStat(x))) return err;
  return detail::renameThroughTemporaryAt(fromDir, from, to, moved);
}

void beforeFinalStep(const QByteArray& name) {
  if (const Seams::FinalStepHook& hook = Seams::finalStepHook()) hook(name);
}

// What this return moved to the private name `aside` goes back under `name`,
// where it was found; where anything stays under `aside`, it is said.
void putBackFound(int dir, const QByteArray& aside, const QByteArray& name, const ItemIdentity& onFs,
                  QByteArray* left) {
  QByteArray where;
  putBackAt(dir, aside, name, MovedKind::Unknown, onFs, &where);
  if (!where.isEmpty() && left) *left = where;
}

// Linux has no rename that checks what it moves: between a check and the
// rename by name, another program may exchange what the name holds. So the
// item goes first under a private name, where it is checked: only the
// expected item goes on, anything else goes back at once. The private name
// is new and unlisted, so a second exchange there needs a program watching
// the folder; even that is read back after the last step, and what was
// taken goes back to the private name it was taken from. Each step moves one
// item, never replacing, so nothing is ever lost: at worst an item stands
// under a name it was not given by its owner, which is said.
int returnTakenAt(int dir, const QByteArray& name, const ItemIdentity& expected, const QByteArray& back,
                  QByteArray* left) {
  beforeFinalStep(name);
  QByteArray aside;
  if (const int err = moveBesideAt(dir, name, back, kCaseKind, &aside, expected)) return err;
  if (!holdsAt(dir, aside, expected)) {
    putBackFound(dir, aside, name, expected, left);
    return ESTALE;
  }
  beforeFinalStep(aside);
  Moved m;
  m.expected = expected;
  const int err = movePrivateNoReplaceAt(dir, aside, dir, back, MovedKind::Unknown, &m);
  // A name of ours that could not go (a second name of the item) is said.
  if (left && !m.left.empty()) *left = m.left.front().name;
  if (err != 0) {
    putBackFound(dir, aside, name, expected, left);
    return err;
  }
  // Another item under `back` (a second exchange): back to the private name
  // it was taken from.
  if (!holdsAt(dir, back, m.landed.known() ? m.landed : expected)) {
    if (moveNoReplaceAt(dir, back, dir, aside) != 0 && left) *left = back;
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

bool renameInPlace(const QString& path, const QString& newName, QString* error) {
  return renameInFolder(-1, path, newName, error);
}

bool renameInFolder(int folderFd, const QString& path, const QString& newName, QString* error, Moved* moved) {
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
  return done(renameAt(folderFd, f, folderFd, encodeName(newName), true, moved), error);
}

bool returnTakenInFolder(int folderFd, const QByteArray& name, const ItemIdentity& expected, const QByteArray& back,
                         QByteArray* left, QString* error) {
  if (left) left->clear();
  if (folderFd < 0 || !validPlainName(decodeName(back)) || !validPlainName(decodeName(name))) {
    posix::setError(error, EINVAL);
    return false;
  }
  return done(returnTakenAt(folderFd, name, expected, back, left), error);
}

}  // namespace platform
