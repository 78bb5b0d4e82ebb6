#pragma once
// Where renameat2's flags are refused, a folder (or a file that cannot be
// linked) moves by claiming its new name with an empty item of ours and
// renaming over it (FsWays.h). A kill between the two leaves that claim under
// a name the user gave, where it looks exactly like a user's empty folder or
// empty file: no look tells it. So each claim is first recorded, in its
// folder, under a private name of kClaimKind (TemporaryNames.h): the name
// claimed, then, once the claim is made, its device, number, mode and change
// time to the nanosecond. The record goes when the move ends, unless the
// claim had to stay (it is said then, and the record says it again later).
//
// The next run in that folder reads a dead run's record (Leftovers.h): the
// claim is proven its own only where the numbers follow the items and the
// name holds that number, mode and change time on that device, which no
// user's item can share (a change time cannot be set, and any change to the
// claim sets it); an empty claim proven so goes. A claim that cannot be
// proven (where names own their numbers; after a remount; changed since; or
// recorded before it was made) stays and its path is said, at every run while
// it is there and empty. A record that cannot be read, or does not read as
// one, stays and is said.

#include <sys/stat.h>

#include <QByteArray>
#include <optional>

#include "platform/Fd.h"

namespace platform {

// What a record says.
struct ClaimRecord {
  QByteArray name;  // the name claimed, in the record's folder
  bool made = false;  // the claim was made, and what follows was read then
  struct stat claim {};  // its lstat: device, number, mode, change time
};

// A record's bytes: the name claimed, then once made the claim's line.
QByteArray claimRecordName(const QByteArray& name);
QByteArray claimRecordLine(const struct stat& claim);

// The record as its bytes; nothing when they are not a record's.
std::optional<ClaimRecord> parseClaimRecord(const QByteArray& bytes);

// A claim of `name` in the folder `dir`, recorded while it lasts.
class RecordedClaim {
 public:
  // Records the claim of `name` before it is made: 0 or errno (then nothing
  // is made, and the move fails).
  int begin(int dir, const QByteArray& name);
  // The claim is made: its lstat is recorded. 0 or errno.
  int made(const struct stat& claim);
  // The claim stays under its name: the record stays too, for a later run.
  void keep() { record_.clear(); }
  // The move has ended: the record goes, unless kept.
  ~RecordedClaim();

 private:
  int dir_ = -1;
  QByteArray record_;
  Fd fd_;
};

}  // namespace platform
