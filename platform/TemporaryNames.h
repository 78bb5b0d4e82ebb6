#pragma once
// Names of the program's own temporary items: ".bm-<kind>-<pid>-<random>".
// The process id lets a later run tell the leftovers of a killed run (whose
// process is gone) from the items of a run still going, and lets every walk
// pass them over instead of taking them for the user's items. The rest is 64
// random bits from the system's generator: nobody can tell the next name, so
// only a program watching the folder could put an item of its own under it
// between two of our steps.
//
// Most kinds hold nothing of the user's (a partial copy, a new link waiting
// to take its place, a file being written): their own clean-ups remove
// them. The kinds a move, a removal or a rewrite puts a user's item under
// (below: kRemovalKind, kFormerKind, kCaseKind) go only with the proof of
// Leftovers.h, and are never taken for abandoned temporaries here.

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <cerrno>
#include <optional>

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

// What a name of the program's own says: a temporary name
// (".bm-<kind>-<pid>-<random>"), or one beside a user's name. Nothing for
// any other name. (Earlier versions ended some beside names with a number,
// "-<number>": such a name is still the program's, and the number says
// nothing.)
struct ProgramName {
  QByteArrayView beside;  // the user's name it stands beside; empty for a temporary name
  bool besideCut = false;  // that name may have been cut to fit (NAME_MAX)
  QByteArrayView kind;
  pid_t pid = 0;
};
std::optional<ProgramName> programNameOf(QByteArrayView name);
// Whether the process `pid` no longer runs on this machine (never for our own).
bool processGone(pid_t pid);

// True when `name` has the form of a temporary name of any kind.
bool isTemporaryName(QByteArrayView name);

// The kinds of the program's names.
// Where a user's item may stand (Leftovers.h proves what goes):
inline constexpr char kRemovalKind[] = "retrait";  // an item put aside: a removal's, a move's old name
inline constexpr char kFormerKind[] = "ancien";    // beside a name: the old item a new one takes the place of
inline constexpr char kCaseKind[] = "rename";      // beside a name: a case-only rename between its two steps
// Holding nothing of the user's:
inline constexpr char kProbeKind[] = "essai";  // what a file system gives, tried on items of ours
inline constexpr char kClaimKind[] = "prise";  // the record of a name claimed by an empty item of ours
inline constexpr char kCopyKind[] = "copy";    // a copy being made
inline constexpr char kRewriteKind[] = "ecrit";  // a file's new content being written
inline constexpr char kLinkKind[] = "lien";    // a link being re-created

// True when `name` is a temporary name whose process no longer runs on this
// machine: a leftover that a later run may remove. Never for the kinds where
// a user's item may stand.
bool isAbandonedTemporary(QByteArrayView name);
// The same for the temporary names of one `kind` only.
bool isAbandonedTemporary(QByteArrayView name, QByteArrayView kind);

}  // namespace platform
