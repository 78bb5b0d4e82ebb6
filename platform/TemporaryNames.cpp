#include "platform/TemporaryNames.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
constexpr QByteArrayView kPrefix = ".bm-";
constexpr int kRunDigits = 8;      // 40 bits
constexpr int kRandomDigits = 13;  // 64 bits

// The process id, read once and again in a forked child: a removal names an
// item for each row, and getpid is a system call.
std::atomic<pid_t> g_pid{0};
// Bumped in a forked child, so that each thread's random bytes are drawn
// anew there: parent and child never share a name.
std::atomic<unsigned> g_generation{0};
// This run's digits, and the process they were read for (0: not read yet).
std::atomic<pid_t> g_runPid{0};
std::atomic<quint64> g_run{0};

void afterFork() {
  g_pid.store(::getpid(), std::memory_order_relaxed);
  g_generation.fetch_add(1, std::memory_order_relaxed);
  g_runPid.store(0, std::memory_order_release);
}

pid_t ownPid() {
  pid_t pid = g_pid.load(std::memory_order_relaxed);
  if (pid == 0) {
    static const bool registered = (::pthread_atfork(nullptr, nullptr, &afterFork), true);
    (void)registered;
    pid = ::getpid();
    g_pid.store(pid, std::memory_order_relaxed);
  }
  return pid;
}

// 64 bits from the kernel's generator, drawn a block at a time: one system
// call for many names.
quint64 randomBits() {
  struct Pool {
    quint64 words[32];
    int left = 0;
    unsigned generation = 0;
  };
  thread_local Pool pool;
  const unsigned generation = g_generation.load(std::memory_order_relaxed);
  if (pool.left == 0 || pool.generation != generation) {
    size_t got = 0;
    char* bytes = reinterpret_cast<char*>(pool.words);
    while (got < sizeof pool.words) {
      const ssize_t n = ::getrandom(bytes + got, sizeof pool.words - got, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ::abort();  // no randomness: no name may be made
      got += size_t(n);
    }
    pool.left = 32;
    pool.generation = generation;
  }
  return pool.words[--pool.left];
}

// The digits of n in base 36, most significant first, `width` of them
// (n fits), at `out`.
void digitsOf(quint64 n, int width, char* out) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    n /= 36;
  }
}

// A small file of /proc, whole; empty when it cannot be read.
QByteArray readProc(const char* path) {
  char buffer[1024];
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  QByteArray bytes;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, n);
  }
  ::close(fd);
  return bytes;
}

// What /proc says of the process `pid`: its run, or that it is over (gone,
// a zombie). Where /proc does not say (not mounted, or hiding other
// accounts' processes: hidepid), a signal that may not be sent still tells
// a process is there; its run cannot be told, and it counts as going on.
struct RunOf {
  std::optional<quint64> run;
  bool over = false;
};
RunOf runOf(pid_t pid) {
  static const QByteArray boot = readProc("/proc/sys/kernel/random/boot_id").trimmed();
  char path[40];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  const QByteArray stat = readProc(path);
  // "<pid> (<name>) <state> <ppid> ...": the name may hold anything, ")" too.
  const qsizetype close = stat.lastIndexOf(')');
  const QList<QByteArray> fields = close < 0 ? QList<QByteArray>() : stat.mid(close + 2).split(' ');
  constexpr int kState = 0, kStart = 19;  // the 3rd and 22nd fields of the line
  if (boot.isEmpty() || fields.size() <= kStart) return {{}, ::kill(pid, 0) != 0 && errno == ESRCH};
  if (fields[kState] == "Z" || fields[kState] == "X") return {{}, true};
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(boot + ' ' + QByteArray::number(pid) + ' ' + fields[kStart]);
  const QByteArray h = hash.result();
  quint64 bits = 0;
  for (int i = 0; i < 5; ++i) bits = (bits << 8) | quint8(h[i]);
  return {bits, false};
}

// This run's, read once per process (0 where /proc does not say: a name of
// ours then carries zeros, and is still ours).
quint64 ownRun() {
  const pid_t pid = ownPid();
  if (g_runPid.load(std::memory_order_acquire) != pid) {
    g_run.store(runOf(pid).run.value_or(0), std::memory_order_relaxed);
    g_runPid.store(pid, std::memory_order_release);
  }
  return g_run.load(std::memory_order_relaxed);
}

QByteArray runDigits(quint64 run) {
  QByteArray digits(kRunDigits, '0');
  digitsOf(run, kRunDigits, digits.data());
  return digits;
}

// Every kind this version makes, and whether it is made beside a user's
// name (every other kind is made bare).
struct KindShape {
  QByteArrayView kind;
  bool beside;
};
const KindShape kKinds[] = {{kRemovalKind, false}, {kFormerKind, true}, {kCaseKind, true},
                          {kProbeKind, false},   {kClaimKind, false}, {kCopyKind, false},
                          {kRewriteKind, false}, {kLinkKind, false},  {kListKind, false}};

const KindShape* shapeOf(QByteArrayView kind) {
  for (const KindShape& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

bool base36(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// `tail` (what follows ".bm-") as "<kind>-<pid>-<run><random>", all of it,
// exactly as this version makes it: a kind of its own, `beside` a user's
// name or not as that kind is made, a process number as the system writes
// it (no leading zero), and the run and random digits at their fixed
// lengths. Any other name, an earlier version's shape included, is one a
// person can give ("bm" initials, a date, a word): the user's.
std::optional<ProgramName> tailOf(QByteArrayView tail, bool beside) {
  constexpr qsizetype kDigits = kRunDigits + kRandomDigits;
  const qsizetype kindEnd = tail.indexOf('-');
  const qsizetype pidEnd = kindEnd < 0 ? -1 : tail.indexOf('-', kindEnd + 1);
  if (pidEnd < 0 || tail.size() - pidEnd - 1 != kDigits) return {};
  const KindShape* shape = shapeOf(tail.first(kindEnd));
  if (!shape || shape->beside != beside) return {};
  const QByteArrayView pid = tail.sliced(kindEnd + 1, pidEnd - kindEnd - 1);
  if (pid.isEmpty() || pid.size() > 10 || pid[0] == '0') return {};
  qint64 number = 0;
  for (char c : pid) {
    if (c < '0' || c > '9') return {};
    number = number * 10 + (c - '0');
  }
  if (number > 0x7fffffff) return {};
  const QByteArrayView digits = tail.sliced(pidEnd + 1);
  for (char c : digits)
    if (!base36(c)) return {};
  ProgramName p;
  p.kind = shape->kind;
  p.pid = pid_t(number);
  p.run = digits.first(kRunDigits);
  return p;
}

// A bare temporary name of `kind` (any kind made bare when empty).
std::optional<ProgramName> bareName(QByteArrayView name, QByteArrayView kind = {}) {
  // Asked of every entry a walk meets: most names fail on their first bytes.
  if (!name.startsWith(kPrefix)) return {};
  std::optional<ProgramName> p = tailOf(name.sliced(kPrefix.size()), false);
  if (!p || (!kind.isEmpty() && p->kind != kind)) return {};
  return p;
}
}  // namespace

QByteArray temporaryName(QByteArrayView kind) {
  Q_ASSERT(shapeOf(kind));
  // Made in one piece: a removal names one for each row it removes.
  char pid[16], run[kRunDigits], random[kRandomDigits];
  int nPid = 0;
  for (pid_t p = ownPid(); p > 0 || nPid == 0; p /= 10) pid[nPid++] = char('0' + p % 10);
  std::reverse(pid, pid + nPid);
  digitsOf(ownRun(), kRunDigits, run);
  digitsOf(randomBits(), kRandomDigits, random);
  QByteArray name;
  name.reserve(kPrefix.size() + kind.size() + nPid + 2 + kRunDigits + kRandomDigits);
  name.append(kPrefix).append(kind).append('-').append(pid, nPid).append('-');
  name.append(run, kRunDigits).append(random, kRandomDigits);
  return name;
}

int createTemporaryFileAt(int dir, QByteArrayView kind, mode_t mode, QByteArray* name) {
  int fd = -1, err = 0;
  *name = makeUnderTemporaryName(
      kind,
      [&](const QByteArray& n) {
        fd = ::openat(dir, n.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
        return fd < 0 ? errno : 0;
      },
      &err);
  return name->isEmpty() ? -err : fd;
}

QByteArray besideName(const QByteArray& name, QByteArrayView kind) {
  const QByteArray suffix = temporaryName(kind);
  return name.left(NAME_MAX - suffix.size()) + suffix;
}

std::optional<ProgramName> programNameOf(QByteArrayView name) {
  // The first ".bm-" after which the rest has the form: a user's name may hold one of its own.
  for (qsizetype at = name.indexOf(kPrefix); at >= 0; at = name.indexOf(kPrefix, at + 1)) {
    std::optional<ProgramName> p = tailOf(name.sliced(at + kPrefix.size()), at > 0);
    if (!p) continue;
    p->beside = name.first(at);
    p->besideCut = at > 0 && name.size() == NAME_MAX;
    return p;
  }
  return {};
}

bool runOver(const ProgramName& p) {
  if (p.pid == ownPid()) return p.run != runDigits(ownRun());
  const RunOf now = runOf(p.pid);
  return now.run ? p.run != runDigits(*now.run) : now.over;
}

bool isTemporaryName(QByteArrayView name) { return bareName(name).has_value(); }

bool isAbandonedTemporary(QByteArrayView name) {
  const std::optional<ProgramName> p = bareName(name);
  return p && p->kind != kRemovalKind && runOver(*p);
}

bool isAbandonedTemporary(QByteArrayView name, QByteArrayView kind) {
  return bareName(name, kind) && isAbandonedTemporary(name);
}

namespace detail {
std::optional<QByteArray> runDigitsOf(pid_t pid) {
  const std::optional<quint64> run = runOf(pid).run;
  return run ? std::optional(runDigits(*run)) : std::nullopt;
}
}  // namespace detail

}  // namespace platform
