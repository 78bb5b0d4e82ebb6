#pragma once
// Names of the program's own temporary items: ".bm-<kind>-<pid>-<run><random>".
// <pid> is the process; <run>, 8 base-36 digits, tells this run of that
// process from any other: it is drawn from the machine's boot and the
// process's start (/proc), so a process number that a reboot or a wrap has
// given to another program, or to a later run, is not taken for the run that
// made the name. <random>, 13 base-36 digits, is 64 bits from the system's
// generator: nobody can tell the next name, so only a program watching the
// folder could put an item of its own under it between two of our steps.
//
// A kind is made in one shape only, and recognised in that shape alone: bare
// (the whole name), or beside a user's name ("<name>.bm-…", kFormerKind and
// kCaseKind), so that an item a kill leaves stands where the user finds it.
// Only the exact shape this version makes is the program's: one of its
// kinds, the process number as the system writes it, the run and random
// digits at their full lengths. A name a person can give (".bm-copy-2019-juin",
// "rapport.odt.bm-ancien-2023-v2"), and the looser shapes of earlier
// versions, are the user's: never removed, never said.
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

// A new file of ours, open for writing, made under a new temporary name of
// `kind` in the folder `dir` (O_EXCL: never an item found there): its
// descriptor and *name, or -errno.
int createTemporaryFileAt(int dir, QByteArrayView kind, mode_t mode, QByteArray* name);

// A private name beside `name`: `name` followed by a temporary name of
// `kind` (at most NAME_MAX bytes, `name` cut to fit). It begins with the
// user's own name, so an item a kill leaves under it stands beside its name,
// where the user finds it; a later run removes it only with the proof of
// Leftovers.h, else tells the user where it is. Only for the kinds made
// beside a name (kFormerKind, kCaseKind).
QByteArray besideName(const QByteArray& name, QByteArrayView kind);

// What a name of the program's own says, in the shape its kind is made in.
// Nothing for any other name.
struct ProgramName {
  QByteArrayView beside;  // the user's name it stands beside; empty for a bare name
  bool besideCut = false;  // that name may have been cut to fit (NAME_MAX)
  QByteArrayView kind;
  pid_t pid = 0;
  QByteArrayView run;  // the run's digits
};
std::optional<ProgramName> programNameOf(QByteArrayView name);

// Whether the run that made the name is over: its process is gone, is a
// zombie, or is another run than the name's (another program or a later run
// under a reused number: its start or the machine's boot differ). Where
// /proc does not say (hidepid hides another account's processes), a process
// still there under the number counts as the run going on. Never for a name
// this run made.
bool runOver(const ProgramName& p);

// True when `name` is a temporary name: the bare shape, of a kind made bare.
bool isTemporaryName(QByteArrayView name);

// The kinds of the program's names.
// Where a user's item may stand (Leftovers.h proves what goes):
// an item put aside: a removal's, or a move's old name while the item moves
inline constexpr char kRemovalKind[] = "retrait";
inline constexpr char kFormerKind[] = "ancien";    // beside a name: the old item a new one takes the place of
inline constexpr char kCaseKind[] = "rename";      // beside a name: a case-only rename between its two steps
// Holding nothing of the user's:
inline constexpr char kProbeKind[] = "essai";  // what a file system gives, tried on items of ours
inline constexpr char kClaimKind[] = "prise";  // the record of a name claimed by an empty item of ours
inline constexpr char kCopyKind[] = "copy";    // a copy being made
inline constexpr char kRewriteKind[] = "ecrit";  // a file's new content being written
inline constexpr char kLinkKind[] = "lien";    // a link being re-created
inline constexpr char kListKind[] = "liste";   // a list file being saved at a chosen name

// True when `name` is a temporary name whose run is over: a leftover that a
// later run may remove. Never for the kinds where a user's item may stand.
bool isAbandonedTemporary(QByteArrayView name);
// The same for the temporary names of one `kind` only.
bool isAbandonedTemporary(QByteArrayView name, QByteArrayView kind);

namespace detail {
// Tests: the run digits of the process `pid` as its names carry them, or
// nothing when /proc does not say (gone, or not to be read).
std::optional<QByteArray> runDigitsOf(pid_t pid);
}  // namespace detail

}  // namespace platform
