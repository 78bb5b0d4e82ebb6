#include "platform/TemporaryNames.h"

#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {
constexpr QByteArrayView kPrefix = ".bm-";

// The process id, read once and again in a forked child: a removal names an
// item for each row, and getpid is a system call.
std::atomic<pid_t> g_pid{0};
// Bumped in a forked child, so that each thread's random bytes are drawn
// anew there: parent and child never share a name.
std::atomic<unsigned> g_generation{0};

void afterFork() {
  g_pid.store(::getpid(), std::memory_order_relaxed);
  g_generation.fetch_add(1, std::memory_order_relaxed);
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

// The process id of a temporary name, or 0 when `name` has not the form
// ".bm-<letters>-<digits>-<something>".
pid_t ownerOf(QByteArrayView name) {
  if (!name.startsWith(kPrefix)) return 0;
  qsizetype i = kPrefix.size();
  const qsizetype kindStart = i;
  while (i < name.size() && name[i] >= 'a' && name[i] <= 'z') ++i;
  if (i == kindStart || i >= name.size() || name[i] != '-') return 0;
  const qsizetype pidStart = ++i;
  qint64 pid = 0;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - pidStart < 10) pid = pid * 10 + (name[i++] - '0');
  if (i == pidStart || i + 1 >= name.size() || name[i] != '-' || pid <= 0 || pid > 0x7fffffff) return 0;
  return pid_t(pid);
}

// The digits of n in base `base`, most significant first, at `out`; their count.
int digitsOf(quint64 n, unsigned base, char* out) {
  char reversed[24];
  int k = 0;
  do {
    reversed[k++] = "0123456789abcdefghijklmnopqrstuvwxyz"[n % base];
    n /= base;
  } while (n != 0);
  for (int i = 0; i < k; ++i) out[i] = reversed[k - 1 - i];
  return k;
}
}  // namespace

QByteArray temporaryName(QByteArrayView kind) {
  // Made in one piece: a removal names one for each row it removes.
  char pid[24], random[24];
  const int nPid = digitsOf(quint64(ownPid()), 10, pid);
  const int nRandom = digitsOf(randomBits(), 36, random);
  QByteArray name;
  name.reserve(kPrefix.size() + kind.size() + nPid + 2 + nRandom);
  name.append(kPrefix).append(kind).append('-').append(pid, nPid).append('-').append(random, nRandom);
  return name;
}

QByteArray besideName(const QByteArray& name, QByteArrayView kind) {
  const QByteArray suffix = temporaryName(kind);
  return name.left(NAME_MAX - suffix.size()) + suffix;
}

bool isTemporaryName(QByteArrayView name) { return ownerOf(name) != 0; }

namespace {
// Lower-case letters, or base-36 digits, from `i` on: where they end.
qsizetype endOf(QByteArrayView s, qsizetype i, bool digitsToo) {
  while (i < s.size() && ((s[i] >= 'a' && s[i] <= 'z') || (digitsToo && s[i] >= '0' && s[i] <= '9'))) ++i;
  return i;
}

// `tail` (what follows ".bm-") as "<kind>-<pid>-<random>[-<number>]", all of it
// (the number: earlier versions' beside names).
std::optional<ProgramName> tailOf(QByteArrayView tail) {
  ProgramName p;
  const qsizetype kindEnd = endOf(tail, 0, false);
  if (kindEnd == 0 || kindEnd >= tail.size() || tail[kindEnd] != '-') return {};
  p.kind = tail.first(kindEnd);
  qsizetype i = kindEnd + 1;
  const qsizetype pidStart = i;
  qint64 pid = 0;
  while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9' && i - pidStart < 10) pid = pid * 10 + (tail[i++] - '0');
  if (i == pidStart || i >= tail.size() || tail[i] != '-' || pid <= 0 || pid > 0x7fffffff) return {};
  p.pid = pid_t(pid);
  const qsizetype randomEnd = endOf(tail, ++i, true);
  if (randomEnd == i) return {};
  if (randomEnd == tail.size()) return p;
  const qsizetype numberEnd = endOf(tail, randomEnd + 1, true);
  if (tail[randomEnd] != '-' || numberEnd != tail.size() || numberEnd == randomEnd + 1) return {};
  return p;
}
}  // namespace

std::optional<ProgramName> programNameOf(QByteArrayView name) {
  // The first ".bm-" after which the rest has the form: a user's name may hold one of its own.
  for (qsizetype at = name.indexOf(kPrefix); at >= 0; at = name.indexOf(kPrefix, at + 1)) {
    std::optional<ProgramName> p = tailOf(name.sliced(at + kPrefix.size()));
    if (!p) continue;
    p->beside = name.first(at);
    p->besideCut = at > 0 && name.size() == NAME_MAX;
    return p;
  }
  return {};
}

bool processGone(pid_t pid) {
  // EPERM: the process runs under another account; only "no such process" is gone.
  return pid > 0 && pid != ownPid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

namespace {
// `name` begins with the prefix and `kind`, then "-".
bool ofKind(QByteArrayView name, QByteArrayView kind) {
  const qsizetype n = kPrefix.size() + kind.size();
  return name.size() > n && name.startsWith(kPrefix) && name.sliced(kPrefix.size(), kind.size()) == kind &&
         name[n] == '-';
}
}  // namespace

bool isAbandonedTemporary(QByteArrayView name) {
  for (QByteArrayView usersMayStand : {kRemovalKind, kFormerKind, kCaseKind})
    if (ofKind(name, usersMayStand)) return false;
  return processGone(ownerOf(name));
}

bool isAbandonedTemporary(QByteArrayView name, QByteArrayView kind) {
  return ofKind(name, kind) && isAbandonedTemporary(name);
}

}  // namespace platform
