#pragma once
// Names of the program's own temporary items: ".bm-<kind>-<pid>-<random>".
// The process id lets a later run tell the leftovers of a killed run (whose
// process is gone) from the items of a run still going, and lets every walk
// pass them over instead of taking them for the user's items. The rest is 64
// random bits from the system's generator: nobody can tell the next name, so
// only a program watching the folder could put an item of its own under it
// between two of our steps.
//
// Only items that hold nothing of the user's may be named so (a partial copy,
// a new link waiting to take its place, a file being written): removing a
// leftover never loses a user's item. One kind is the exception, and no
// clean-up ever removes it: kRemovalKind, an item put aside to be checked
// before it is removed (Delete.h), which may be the user's.

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <cerrno>
#include <optional>

#include "platform/ItemIdentity.h"

namespace platform {

// A new name of `kind` (lower-case letters: "copy", "lien", ...) for this
// process; each call gives another one, not to be guessed from those before.
// A name may still be taken (EEXIST): the caller tries another.
QByteArray temporaryName(QByteArrayView kind);

// `make` (0 or errno for the name it is given) tried on names from `draw`
// until one is not found taken (EEXIST), `tries` at most. The name it took,
// or empty with *err set.
template <class Draw, class Make>
QByteArray firstFreeName(Draw draw, Make make, int* err, int tries = 20) {
  for (int attempt = 0; attempt < tries; ++attempt) {
    QByteArray name = draw();
    *err = make(name);
    if (*err == 0) return name;
    if (*err != EEXIST) break;
  }
  return {};
}

// An item made under a new temporary name of `kind` by `make`, as above.
template <class Make>
QByteArray makeUnderTemporaryName(QByteArrayView kind, Make make, int* err, int tries = 20) {
  return firstFreeName([kind] { return temporaryName(kind); }, make, err, tries);
}

// A private name beside `name`: `name` followed by a temporary name of
// `kind` (at most NAME_MAX bytes, `name` cut to fit). It begins with the
// user's own name, so an item a kill leaves under it stands beside its name,
// where the user finds it; a later run removes it only with the proof of
// Leftovers.h, else tells the user where it is.
QByteArray besideName(const QByteArray& name, QByteArrayView kind);
// The same for the item that `replacement` (an item of ours) is to take the
// place of: the name also carries the replacement's number, so that a later
// run can tell that `name` holds the very item that replaced it.
QByteArray besideName(const QByteArray& name, QByteArrayView kind, const ItemIdentity& replacement);

// What a name of the program's own says: a temporary name
// (".bm-<kind>-<pid>-<random>"), or one beside a user's name, with the
// replacement's number ("-<number>") where it carries one. Nothing for any
// other name.
struct ProgramName {
  QByteArrayView beside;  // the user's name it stands beside; empty for a temporary name
  bool besideCut = false;  // that name may have been cut to fit (NAME_MAX)
  QByteArrayView kind;
  pid_t pid = 0;
  std::optional<quint64> replacement;  // the number of the item that took `beside`'s place
};
std::optional<ProgramName> programNameOf(QByteArrayView name);
// Whether the process `pid` no longer runs on this machine (never for our own).
bool processGone(pid_t pid);

// True when `name` has the form of a temporary name of any kind.
bool isTemporaryName(QByteArrayView name);

// The kind of an item put aside by a removal.
inline constexpr char kRemovalKind[] = "retrait";

// True when `name` is a temporary name whose process no longer runs on this
// machine: a leftover that a later run may remove. Never for kRemovalKind.
bool isAbandonedTemporary(QByteArrayView name);
// The same for the temporary names of one `kind` only.
bool isAbandonedTemporary(QByteArrayView name, QByteArrayView kind);

}  // namespace platform
