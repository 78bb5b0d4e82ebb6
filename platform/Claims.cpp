#include "platform/Claims.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ClaimRecord.h"
#include "platform/Fd.h"
#include "platform/FileSystemFacts.h"
#include "platform/Looks.h"
#include "platform/PrivateMoves.h"
#include "platform/PutAside.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"

namespace platform::ways {

using detail::atStep;
using detail::Step;

namespace {

// Our claim `made` under `name`, a name a user may know, goes the one way
// (PutAside.h): to a private name, proven ours there (the same number and
// kind, still bare, and where names own their numbers alike in all the file
// system keeps: a number proves nothing there), removed. Another item found
// there goes back under the name: our claim is gone. So does our folder
// with another's item put inside: it is theirs now. Wherever ours may still
// stand (back under the name, or under the private name that could not go
// back), that name is said and the record kept, for a later run. True when
// the name is free again.
bool giveUpClaim(int dir, const QByteArray& name, const struct stat& made, Moved& m, RecordedClaim& record) {
  const ItemIdentity ours = identityOfStat(made);
  QByteArray aside;
  if (const int err = moveAsideAt(dir, name, kRemovalKind, &aside, ours)) {
    if (err == ENOENT) return true;
    leave(m, dir, name);
    record.keep();
    return false;
  }
  atStep(Step::ClaimAside, dir, name, aside);
  const bool ownNumbers = namesOwnNumbers(dir, ours);
  const AsideEnd end = removeProvenAsideAt(
      dir, aside,
      [&](const struct stat& st) {
        return ours.matches(st) && sameKind(st, made) && (S_ISDIR(st.st_mode) || emptyFile(st)) &&
               (!ownNumbers || alike(st, made));
      },
      [&](const struct stat* st, QByteArray* left) {
        atStep(Step::ClaimBack, dir, aside, name);
        return putBackUnder(dir, aside, name)(st, left);
      });
  if (end.err == 0 || end.err == ENOENT) return true;  // gone, or gone meanwhile
  // Theirs: another item, or ours with their item inside.
  const bool theirs = end.err == ESTALE || end.err == ENOTEMPTY || end.err == EEXIST;
  if (!end.left.isEmpty()) leave(m, dir, end.left);
  if (!end.stays() && !theirs) leave(m, dir, name);
  if (!theirs) record.keep();
  return false;
}

}  // namespace

// A folder: the new name claimed by an empty folder of ours (mkdirat refuses
// a name taken), recorded (ClaimRecord.h), then the folder renamed over that
// claim, which a plain rename replaces only while it is an empty folder: an
// item put in its place with anything inside (or not a folder) makes the
// rename fail. The claim is taken back while it is still ours; one that
// could not be, or not even looked at, is said, and its record kept.
int moveFolderByClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m) {
  RecordedClaim record;
  if (const int err = record.begin(toDir, to)) return err;
  if (::mkdirat(toDir, to.constData(), 0700) != 0) return errno;
  atStep(Step::ClaimMade, toDir, to);
  struct stat claim;
  if (const int err = lookAt(toDir, to, &claim)) {
    leave(m, toDir, to);
    record.keep();
    return err;
  }
  int err = record.made(claim);
  if (err == 0) {
    atStep(Step::MoveClaimed, fromDir, from, to);
    if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
    err = errno;
  }
  return giveUpClaim(toDir, to, claim, m, record) ? err : EEXIST;
}

// A file that cannot be linked (a file system without hard links, or a file
// of another user under fs.protected_hardlinks), under our private name
// `from`: the new name is claimed by an empty file of ours (O_EXCL refuses a
// name taken), recorded, checked, and the file renamed over it. Only an item
// renamed over our claim between that check and the rename would be
// replaced: the one window of this way.
int moveFileOverClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m) {
  RecordedClaim record;
  if (const int err = record.begin(toDir, to)) return err;
  struct stat made;
  {
    Fd claim(::openat(toDir, to.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!claim.ok()) return errno;
    if (::fstat(claim.get(), &made) != 0) {
      const int err = errno;
      leave(m, toDir, to);
      record.keep();
      return err;
    }
  }
  int err = record.made(made);
  if (err == 0) {
    atStep(Step::MoveClaimed, fromDir, from, to);
    struct stat now;
    err = lookAt(toDir, to, &now);
    // Another item renamed over the claim: ours is gone, and the name is
    // taken. Where names own their numbers another program's item keeps the
    // claim's number: it must also be all ours was made (alike: empty too).
    if (err == 0 && (!sameItemAndKind(now, made) || !alike(now, made))) return EEXIST;
    if (err == 0) {
      if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
      err = errno;
    }
  }
  return giveUpClaim(toDir, to, made, m, record) ? err : EEXIST;
}

}  // namespace platform::ways
