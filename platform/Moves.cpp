#include "platform/Moves.h"

#include <unistd.h>

#include <cerrno>

#include "platform/Claims.h"
#include "platform/FileSystemFacts.h"
#include "platform/Looks.h"
#include "platform/PrivateMoves.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "platform/WaitingAside.h"

namespace platform {

using namespace ways;

namespace {

using detail::atStep;
using detail::Step;

// Each step of a file's move (Moves.h) is one function, which fails by one
// return.

// A move of a file as it goes: the names, the item seen, what each step learns.
struct FileMove {
  int fromDir, toDir;
  const QByteArray &from, &to;
  const struct stat& seen;
  Moved& m;
  ItemIdentity item;       // the item seen
  bool ownNumbers;         // names own their numbers here (or it cannot be told)
  QByteArray departed{};   // the private name the old name left for
  struct stat atDeparted{};  // what stands there, checked
};

// Where old names wait in this run of moves, for this file: one with no
// other name, where links keep their numbers (two names of one item told).
WaitingAside* waitingFor(const FileMove& f) {
  return !f.ownNumbers && f.seen.st_nlink == 1 && f.m.folder.known() ? f.m.waiting : nullptr;
}

// The private name goes back under the old name; where anything stays under
// it, it is said.
void putBackDeparted(FileMove& f) {
  QByteArray left;
  putBackAt(f.fromDir, f.departed, f.from, MovedKind::NotFolder, f.item, &left);
  if (!left.isEmpty()) leave(f.m, f.fromDir, left);
}

// The old name leaves for a private name: by a rename over the old name of
// the file moved before it in this folder, which waits there (and so goes),
// else to a new private name. Gone meanwhile: the item did not move.
int depart(FileMove& f) {
  WaitingAside* const w = waitingFor(f);
  if (w && w->waitsIn(f.m.folder)) {
    const QByteArray before = w->name();
    if (w->renameOver(f.from, &f.departed) == 0) return 0;
    QByteArray left;
    if (w->release(&left) != 0) leave(f.m, f.fromDir, left.isEmpty() ? before : left);
  }
  const int err = moveAsideAt(f.fromDir, f.from, kRemovalKind, &f.departed, f.item);
  return err == ENOENT ? ESTALE : err;
}

// What left the old name is the item seen: its number (a rename keeps it on
// every file system), its kind, and where names own their numbers what the
// file system keeps of the item. Anything else goes back.
int checkDeparted(FileMove& f) {
  atStep(Step::MoveDeparted, f.fromDir, f.from, f.departed);
  if (lookAt(f.fromDir, f.departed, &f.atDeparted) == 0 && sameKind(f.atDeparted, f.seen) &&
      f.item.matches(f.atDeparted) && (!f.ownNumbers || alike(f.atDeparted, f.seen)))
    return 0;
  putBackDeparted(f);
  return ESTALE;
}

// The item, checked under its private name, is linked under its new name;
// where it cannot be linked, renamed over a claim. Refused: it goes back.
int linkNew(FileMove& f) {
  atStep(Step::MoveChecked, f.fromDir, f.from, f.departed);
  if (::linkat(f.fromDir, f.departed.constData(), f.toDir, f.to.constData(), 0) == 0) return 0;
  int err = errno;
  if (linkRefused(err)) {
    err = moveFileOverClaim(f.fromDir, f.departed, f.toDir, f.to, f.m);
    if (err == 0) {
      f.departed.clear();  // renamed: the new name is its only one
      return 0;
    }
  }
  putBackDeparted(f);
  return err;
}

// Where names own their numbers the new name has one of its own, read now
// (the caller follows the item by it); unread, the caller reads it again.
// Renamed over the claim, the item took the new name whole: moved, whatever
// is seen there now. Linked, the item's private name is the one sure to hold
// it: a new name found otherwise (changed since our link, or a cache's
// stale answer for it) sends it back under its old name, and that new name,
// which may still hold our link, is said (EEXIST); found empty, our link was
// taken from it, and the item did not move (ESTALE).
int readLanded(FileMove& f) {
  f.m.atNew = f.atDeparted;
  f.m.newLooked = true;
  if (!f.ownNumbers) return 0;
  atStep(Step::MoveLanding, f.toDir, f.to, f.departed);
  struct stat st;
  const int look = lookAt(f.toDir, f.to, &st);
  if (look == 0 && sameKind(st, f.atDeparted) && alike(st, f.atDeparted)) {
    f.m.landed = identityOfStat(st);
    f.m.atNew = st;
    return 0;
  }
  f.m.newLooked = false;
  if ((look != 0 && look != ENOENT) || f.departed.isEmpty()) return 0;  // moved, and not to be seen now
  putBackDeparted(f);
  if (look != 0) return ESTALE;  // our link taken from the new name: the item did not move
  leave(f.m, f.toDir, f.to);
  return EEXIST;
}

// The item stands under its new name; its private name, a second name now,
// goes: it waits for the next move of the run, or is unlinked; where it
// cannot go it is said.
void dropDeparted(FileMove& f) {
  if (f.departed.isEmpty()) return;
  atStep(Step::MoveLinked, f.fromDir, f.from, f.departed);
  WaitingAside* const w = waitingFor(f);
  if (w && w->hold(f.fromDir, f.m.folder, f.departed, f.from)) return;
  if (::unlinkat(f.fromDir, f.departed.constData(), 0) != 0) leave(f.m, f.fromDir, f.departed);
}

int moveFile(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, const struct stat& seen,
             Moved& m) {
  const ItemIdentity item = identityOfStat(seen);
  FileMove f{fromDir, toDir, from, to, seen, m, item, namesOwnNumbers(fromDir, item)};
  if (const int err = depart(f)) return err;
  if (const int err = checkDeparted(f)) return err;
  if (const int err = linkNew(f)) return err;
  if (const int err = readLanded(f)) return err;
  dropDeparted(f);
  return 0;
}

// A file of ours under the private name `from`: linked under its new name
// (or renamed over a claim), and the private name unlinked; one that cannot
// go is said.
int movePrivateFile(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, const struct stat& seen,
                    Moved& m) {
  if (::linkat(fromDir, from.constData(), toDir, to.constData(), 0) != 0)
    return linkRefused(errno) ? moveFileOverClaim(fromDir, from, toDir, to, m) : errno;
  struct stat st;
  if (namesOwnNumbers(fromDir, identityOfStat(seen)) && lookAt(toDir, to, &st) == 0) m.landed = identityOfStat(st);
  if (::unlinkat(fromDir, from.constData(), 0) != 0) leave(m, fromDir, from);
  return 0;
}

// ---- A move -------------------------------------------------------------------

void resetOut(Moved& m) {
  m.landed = {};
  m.newLooked = false;
  m.left.clear();
}

// `refused`: renameat2 has just answered that it may not take its flag here.
int wayAround(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind, Moved& m,
              bool fromPrivate, bool refused) {
  if (kind == MovedKind::Folder && !m.expected.known()) return moveFolderByClaim(fromDir, from, toDir, to, m);
  // The caller's look stands for ours for a file, which is checked again once
  // its name has left; a folder's rename over the claim is not, so it is
  // looked at now.
  const bool taken = m.seen && !S_ISDIR(m.seen->st_mode);
  struct stat looked;
  if (!taken && lookAt(fromDir, from, &looked) != 0) return errno;
  const struct stat& seen = taken ? *m.seen : looked;
  if (m.expected.known() && !m.expected.matches(seen)) return ESTALE;
  const int err = S_ISDIR(seen.st_mode) ? moveFolderByClaim(fromDir, from, toDir, to, m)
                  : fromPrivate         ? movePrivateFile(fromDir, from, toDir, to, seen, m)
                                        : moveFile(fromDir, from, toDir, to, seen, m);
  // The way around worked: the refusal was the file system's, not the names'.
  if (err == 0 && refused) learn(identityOfStat(seen), &Facts::noReplace, false);
  return err;
}

int move(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind, Moved* moved,
         bool fromPrivate) {
  Moved none;
  Moved& m = moved ? *moved : none;
  resetOut(m);
  const bool known = knownRefused(m.expected, &Facts::noReplace);
  if (!known) {
    if (::renameat2(fromDir, from.constData(), toDir, to.constData(), RENAME_NOREPLACE) == 0) {
      learn(m.expected, &Facts::noReplace, true);
      return 0;
    }
    const int err = errno;
    if (!flagsRefused(err)) return err;
  }
  return wayAround(fromDir, from, toDir, to, kind, m, fromPrivate, !known);
}

}  // namespace

int moveNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind,
                    Moved* moved) {
  return move(fromDir, from, toDir, to, kind, moved, false);
}

int movePrivateNoReplaceAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, MovedKind kind,
                           Moved* moved) {
  return move(fromDir, from, toDir, to, kind, moved, true);
}

namespace detail {

int moveByWayAroundAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, Moved* moved) {
  Moved none;
  Moved& m = moved ? *moved : none;
  resetOut(m);
  return wayAround(fromDir, from, toDir, to, MovedKind::Unknown, m, false, false);
}

}  // namespace detail

}  // namespace platform
