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
// back), that name is said and the record kept, for a later run; so is a
// private name the put-back could not unlink. True when the name is free
// again.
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
  if (!end.leftAside() && !theirs) leave(m, dir, name);
  if (!theirs) record.keep();
  return false;
}

// The one skeleton of a move over a claim: the claim recorded (ClaimRecord.h),
// made, its lstat recorded, checked, and the item renamed over it; a claim
// the move gives up goes the checked way (giveUpClaim). What each kind of
// claim does its own way:
//  - make(struct stat& claim, bool& made): 0 once the claim is made and read
//    into `claim`; else errno, `made` telling whether a claim was made that
//    could not be read (said, and its record kept);
//  - check(const struct stat& claim): just before the rename, 0 to go on,
//    EEXIST when another item holds the name (ours is gone: nothing to give
//    up), else errno.
template <class Make, class Check>
int moveOverClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m, const Make& make,
                  const Check& check) {
  RecordedClaim record;
  if (const int err = record.begin(toDir, to)) return err;
  struct stat claim;
  bool made = false;
  if (const int err = make(claim, made)) {
    if (made) {
      leave(m, toDir, to);
      record.keep();
    }
    return err;
  }
  int err = record.made(claim);
  if (err == 0) {
    atStep(Step::MoveClaimed, fromDir, from, to);
    err = check(claim);
    if (err == EEXIST) return EEXIST;
    if (err == 0) {
      if (::renameat(fromDir, from.constData(), toDir, to.constData()) == 0) return 0;
      err = errno;
    }
  }
  return giveUpClaim(toDir, to, claim, m, record) ? err : EEXIST;
}

}  // namespace

// A folder: the new name claimed by an empty folder of ours (mkdirat refuses
// a name taken), recorded (ClaimRecord.h), then the folder renamed over that
// claim, which a plain rename replaces only while it is an empty folder: an
// item put in its place with anything inside (or not a folder) makes the
// rename fail. The claim is taken back while it is still ours; one that
// could not be, or not even looked at, is said, and its record kept.
int moveFolderByClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m) {
  return moveOverClaim(
      fromDir, from, toDir, to, m,
      [&](struct stat& claim, bool& made) {
        if (::mkdirat(toDir, to.constData(), 0700) != 0) return errno;
        made = true;
        atStep(Step::ClaimMade, toDir, to);
        return lookAt(toDir, to, &claim);
      },
      [](const struct stat&) { return 0; });
}

// A file that cannot be linked (a file system without hard links, or a file
// of another user under fs.protected_hardlinks), under our private name
// `from`: the new name is claimed by an empty file of ours (O_EXCL refuses a
// name taken), recorded, checked, and the file renamed over it. Only an item
// renamed over our claim between that check and the rename would be
// replaced: the one window of this way.
int moveFileOverClaim(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved& m) {
  return moveOverClaim(
      fromDir, from, toDir, to, m,
      [&](struct stat& claim, bool& made) {
        const Fd fd(::openat(toDir, to.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0));
        if (!fd.ok()) return errno;
        made = true;
        return ::fstat(fd.get(), &claim) == 0 ? 0 : errno;
      },
      [&](const struct stat& claim) {
        // Another item renamed over the claim: ours is gone, and the name is
        // taken. Where names own their numbers another program's item keeps
        // the claim's number: it must also be all ours was made (alike:
        // empty too).
        struct stat now;
        const int err = holdsSeenAt(toDir, to, claim, &now);
        return err == EAGAIN || (err == 0 && !alike(now, claim)) ? EEXIST : err;
      });
}

}  // namespace platform::ways
