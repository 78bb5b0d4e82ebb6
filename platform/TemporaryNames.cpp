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
  // Asked each time: a process forked from this one has a pid of its own.
  return kPrefix.toByteArray() + kind.toByteArray() + '-' + QByteArray::number(::getpid()) + '-' +
         QByteArray::number(g_counter.fetch_add(1, std::memory_order_relaxed), 36);
}

bool isTemporaryName(QByteArrayView name) { return ownerOf(name) != 0; }

bool isAbandonedTemporary(QByteArrayView name) {
  const pid_t pid = ownerOf(name);
  // EPERM: the process runs under another account; only "no such process" is gone.
  return pid != 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace platform
