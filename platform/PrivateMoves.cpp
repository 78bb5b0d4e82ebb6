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
  struct stat st;
  if (lookAt(dir, p, &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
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

}  // namespace

int putBackPrivate(int dir, const QByteArray& aside, const QByteArray& name, MovedKind kind, Moved& m) {
  if (kind != MovedKind::Folder) {
    if (::linkat(dir, aside.constData(), dir, name.constData(), 0) == 0) {
      if (::unlinkat(dir, aside.constData(), 0) != 0) leave(m, dir, aside);
      return 0;
    }
    if (!linkRefused(errno)) return errno;
  }
  struct stat st;
  if (lookAt(dir, name, &st) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(dir, aside.constData(), dir, name.constData()) == 0 ? 0 : errno;
}

}  // namespace ways

using namespace ways;

int moveAsideAt(int folderFd, const QByteArray& name, QByteArrayView kind, QByteArray* aside,
                const ItemIdentity& onFs, int tries, const std::function<void(const QByteArray&)>& beforeTry) {
  return moveToPrivateAt(
      folderFd, name, [kind] { return temporaryName(kind); }, aside, onFs, tries, beforeTry);
}

int PutBackUnder::operator()(const struct stat* st) const {
  return movePrivateNoReplaceAt(folderFd, aside, folderFd, name, st ? kindOf(*st) : MovedKind::Unknown);
}

int moveBesideAt(int folderFd, const QByteArray& name, const QByteArray& besideOf, QByteArrayView kind,
                 QByteArray* aside, const ItemIdentity& onFs, int tries) {
  return moveToPrivateAt(
      folderFd, name, [&] { return besideName(besideOf, kind); }, aside, onFs, tries, {});
}

}  // namespace platform
