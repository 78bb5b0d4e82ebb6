#include "platform/PrivateMoves.h"

#include <unistd.h>

#include <cerrno>

#include "platform/FileSystemFacts.h"
#include "platform/Looks.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"

namespace platform {

using detail::atStep;
using detail::Step;

namespace ways {
namespace {

// 0 when `name` of the folder holds nothing, EEXIST when it holds an item,
// else why it could not be looked at: what a plain rename looks at first.
int nameFree(int dir, const QByteArray& name) {
  struct stat st;
  if (lookAt(dir, name, &st) == 0) return EEXIST;
  return errno == ENOENT ? 0 : errno;
}

// `name` renamed to the private name `p` of the same folder, never
// replacing. `plain`: the file system refuses renameat2's flags (set here
// when it answers so).
int renameToPrivate(int dir, const QByteArray& name, const QByteArray& p, const ItemIdentity& onFs, bool& plain) {
  if (!plain) {
    if (::renameat2(dir, name.constData(), dir, p.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (!flagsRefused(errno)) return errno;
    // Within one folder, to a new name: EINVAL can only be the file system's refusal.
    plain = true;
    learn(onFs, &Facts::noReplace, false);
  }
  // No other program can know the name: a look that it is free, then a plain rename.
  if (const int err = nameFree(dir, p)) return err;
  atStep(Step::PrivateFree, dir, name, p);
  return ::renameat(dir, name.constData(), dir, p.constData()) == 0 ? 0 : errno;
}

template <class Draw>
int moveToPrivateAt(int dir, const QByteArray& name, Draw draw, QByteArray* aside, const ItemIdentity& onFs,
                    int tries, const std::function<void(const QByteArray&)>& beforeTry) {
  bool plain = knownRefused(onFs, &Facts::noReplace);
  int err = 0;
  *aside = firstFreeName(
      draw,
      [&](const QByteArray& p) {
        if (beforeTry) beforeTry(p);
        return renameToPrivate(dir, name, p, onFs, plain);
      },
      &err, tries);
  return aside->isEmpty() ? err : 0;
}

// The put-back's steps (putBackAt). A second name left by a refused unlink
// goes in *left.
int putBack(int dir, const QByteArray& aside, const QByteArray& name, MovedKind kind, const ItemIdentity& onFs,
            QByteArray* left) {
  if (!knownRefused(onFs, &Facts::noReplace)) {
    if (::renameat2(dir, aside.constData(), dir, name.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (!flagsRefused(errno)) return errno;
  }
  if (kind != MovedKind::Folder) {
    if (::linkat(dir, aside.constData(), dir, name.constData(), 0) == 0) {
      if (::unlinkat(dir, aside.constData(), 0) != 0 && left) *left = aside;
      return 0;
    }
    if (!linkRefused(errno)) return errno;
  }
  // A plain rename replaces only an empty folder: a look that the name is free first.
  if (const int err = nameFree(dir, name)) return err;
  if (::renameat(dir, aside.constData(), dir, name.constData()) == 0) return 0;
  // An item that came under the name since the look: the name is taken.
  const int err = errno;
  return err == ENOTDIR || err == EISDIR || err == ENOTEMPTY ? EEXIST : err;
}

}  // namespace

}  // namespace ways

using namespace ways;

int putBackAt(int dir, const QByteArray& aside, const QByteArray& name, MovedKind kind, const ItemIdentity& onFs,
              QByteArray* left) {
  if (left) left->clear();
  const int err = putBack(dir, aside, name, kind, onFs, left);
  if (err != 0 && left) *left = aside;
  return err;
}

int PutBackUnder::operator()(const struct stat* st, QByteArray* left) const {
  return putBackAt(folderFd, aside, name, st ? kindOf(*st) : MovedKind::Unknown,
                   st ? identityOfStat(*st) : ItemIdentity(), left);
}

int moveAsideAt(int folderFd, const QByteArray& name, QByteArrayView kind, QByteArray* aside,
                const ItemIdentity& onFs, int tries, const std::function<void(const QByteArray&)>& beforeTry) {
  return moveToPrivateAt(
      folderFd, name, [kind] { return temporaryName(kind); }, aside, onFs, tries, beforeTry);
}

int moveBesideAt(int folderFd, const QByteArray& name, const QByteArray& besideOf, QByteArrayView kind,
                 QByteArray* aside, const ItemIdentity& onFs, int tries) {
  return moveToPrivateAt(
      folderFd, name, [&] { return besideName(besideOf, kind); }, aside, onFs, tries, {});
}

}  // namespace platform
