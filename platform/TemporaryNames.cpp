#include "platform/TemporaryNames.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {
constexpr QByteArrayView kPrefix = ".bm-";
std::atomic<quint64> g_counter{0};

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
}  // namespace

QByteArray temporaryName(QByteArrayView kind) {
  // The pid asked each time: a process forked from this one has its own.
  // Made in one piece: a restore names one for each link it re-creates.
  const QByteArray pid = QByteArray::number(::getpid());
  quint64 n = g_counter.fetch_add(1, std::memory_order_relaxed);
  char digits[16];
  int k = 0;
  do {
    digits[k++] = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    n /= 36;
  } while (n != 0);
  QByteArray name;
  name.reserve(kPrefix.size() + kind.size() + pid.size() + 2 + k);
  name.append(kPrefix).append(kind).append('-').append(pid).append('-');
  while (k > 0) name.append(digits[--k]);
  return name;
}

bool isTemporaryName(QByteArrayView name) { return ownerOf(name) != 0; }

namespace {
// `name` begins with the prefix and `kind`, then "-".
bool ofKind(QByteArrayView name, QByteArrayView kind) {
  const qsizetype n = kPrefix.size() + kind.size();
  return name.size() > n && name.startsWith(kPrefix) && name.sliced(kPrefix.size(), kind.size()) == kind &&
         name[n] == '-';
}
}  // namespace

bool isAbandonedTemporary(QByteArrayView name) {
  if (ofKind(name, kRemovalKind)) return false;
  const pid_t pid = ownerOf(name);
  // EPERM: the process runs under another account; only "no such process" is gone.
  return pid != 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool isAbandonedTemporary(QByteArrayView name, QByteArrayView kind) {
  return ofKind(name, kind) && isAbandonedTemporary(name);
}

}  // namespace platform
