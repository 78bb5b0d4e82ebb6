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
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
constexpr QByteArrayView kPrefix = ".bm-";
constexpr int kRunDigits = 8;      // 40 bits
constexpr int kRandomDigits = 13;  // 64 bits
constexpr int kEarlierRandomDigits = 13;  // earlier versions: 1 to 13 digits, no run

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

// The run of the process `pid`: 40 bits of a hash of the machine's boot, the
// number and the process's start (clock ticks after the boot). Nothing when
// it is gone, a zombie, or /proc does not say.
std::optional<quint64> runOf(pid_t pid) {
  static const QByteArray boot = readProc("/proc/sys/kernel/random/boot_id").trimmed();
  char path[40];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  const QByteArray stat = readProc(path);
  // "<pid> (<name>) <state> <ppid> ...": the name may hold anything, ")" too.
  const qsizetype close = stat.lastIndexOf(')');
  if (boot.isEmpty() || close < 0) return {};
  const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
  constexpr int kState = 0, kStart = 19;  // the 3rd and 22nd fields of the line
  if (fields.size() <= kStart || fields[kState] == "Z" || fields[kState] == "X") return {};
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(boot + ' ' + QByteArray::number(pid) + ' ' + fields[kStart]);
  const QByteArray h = hash.result();
  quint64 bits = 0;
  for (int i = 0; i < 5; ++i) bits = (bits << 8) | quint8(h[i]);
  return bits;
}

// This run's, read once per process (0 where /proc does not say: a name of
// ours then carries zeros, and is still ours).
quint64 ownRun() {
  const pid_t pid = ownPid();
  if (g_runPid.load(std::memory_order_acquire) != pid) {
    g_run.store(runOf(pid).value_or(0), std::memory_order_relaxed);
    g_runPid.store(pid, std::memory_order_release);
  }
  return g_run.load(std::memory_order_relaxed);
}

QByteArray runDigits(quint64 run) {
  QByteArray digits(kRunDigits, '0');
  digitsOf(run, kRunDigits, digits.data());
  return digits;
}

// The kinds made beside a user's name; every other kind is made bare.
bool madeBeside(QByteArrayView kind) { return kind == kFormerKind || kind == kCaseKind; }

// Lower-case letters, or base-36 digits, from `i` on: where they end.
qsizetype endOf(QByteArrayView s, qsizetype i, bool digitsToo) {
  while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (digitsToo && s[i] >= '0' && s[i] <= '9'))) ++i;
  return i;
}

// `tail` (what follows ".bm-") as "<kind>-<pid>-<run><random>", all of it,
// `beside` a user's name or not, in the shape its kind is made in; or an
// earlier version's "<kind>-<pid>-<random>[-<number>]" (a number beside a
// name only).
std::optional<ProgramName> tailOf(QByteArrayView tail, bool beside) {
  ProgramName p;
  const qsizetype kindEnd = endOf(tail, 0, false);
  if (kindEnd == 0 || kindEnd >= tail.size() || tail[kindEnd] != '-') return {};
  p.kind = tail.first(kindEnd);
  if (madeBeside(p.kind) != beside) return {};
  qsizetype i = kindEnd + 1;
  const qsizetype pidStart = i;
  qint64 pid = 0;
  while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9' && i - pidStart < 10) pid = pid * 10 + (tail[i++] - '0');
  if (i == pidStart || i >= tail.size() || tail[i] != '-' || pid <= 0 || pid > 0x7fffffff) return {};
  p.pid = pid_t(pid);
  const qsizetype randomStart = ++i;
  const qsizetype randomEnd = endOf(tail, randomStart, true);
  const qsizetype length = randomEnd - randomStart;
  if (length == kRunDigits + kRandomDigits && randomEnd == tail.size()) {
    p.run = tail.sliced(randomStart, kRunDigits);
    return p;
  }
  if (length == 0 || length > kEarlierRandomDigits) return {};
  if (randomEnd == tail.size()) return p;
  const qsizetype numberEnd = endOf(tail, randomEnd + 1, true);
  if (!beside || tail[randomEnd] != '-' || numberEnd != tail.size() || numberEnd == randomEnd + 1) return {};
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
  if (p.run.isEmpty()) return true;  // an earlier version's
  if (p.pid == ownPid()) return p.run != runDigits(ownRun());
  const std::optional<quint64> run = runOf(p.pid);
  return !run || p.run != runDigits(*run);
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
  const std::optional<quint64> run = runOf(pid);
  return run ? std::optional(runDigits(*run)) : std::nullopt;
}
}  // namespace detail

}  // namespace platform
