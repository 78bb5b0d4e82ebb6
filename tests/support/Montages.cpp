#include "Montages.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QHash>
#include <QThread>

#include <cerrno>
#include <cstring>

namespace Montages {

namespace {
bool g_disponible = false;

// Function-local: the tests enter the namespace from their own static
// initialisers, before this file's globals would be constructed.
QString& raisonMutable() {
  static QString raison = QStringLiteral("mounts not tried: call Montages::entrerEspacePrive() before main");
  return raison;
}
}  // namespace

bool entrerEspacePrive() {
  if (::geteuid() != 0) {
    raisonMutable() = QStringLiteral("mount tests need root (set BM_TEST_AS_ROOT=1 for this test)");
    return false;
  }
  if (::unshare(CLONE_NEWNS) != 0) {
    raisonMutable() = QStringLiteral("unshare(CLONE_NEWNS) refused: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  // Nothing mounted here may travel back to the machine's namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    raisonMutable() = QStringLiteral("making / private refused: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  g_disponible = true;
  raisonMutable().clear();
  return true;
}

bool disponible() { return g_disponible; }
QString raison() { return raisonMutable(); }

bool lier(const QString& source, const QString& cible) {
  return g_disponible &&
         ::mount(source.toLocal8Bit().constData(), cible.toLocal8Bit().constData(), nullptr, MS_BIND, nullptr) == 0;
}

bool tmpfs(const QString& cible) {
  return g_disponible && ::mount("bm-test", cible.toLocal8Bit().constData(), "tmpfs", 0, "size=16m") == 0;
}

namespace {
// The bindfs processes by mount point, awaited at their unmount.
QHash<QString, pid_t>& fuse() {
  static QHash<QString, pid_t> h;
  return h;
}

dev_t deviceOf(const QByteArray& path) {
  struct stat st;
  return ::stat(path.constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}
}  // namespace

bool bindfs(const QString& source, const QString& cible) {
  if (!g_disponible) return false;
  const QByteArray src = source.toLocal8Bit(), dst = cible.toLocal8Bit();
  if (::access("/usr/bin/bindfs", X_OK) != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0) {
    raisonMutable() = QStringLiteral("bindfs or /dev/fuse missing (scripts/setup installs bindfs)");
    return false;
  }
  const dev_t avant = deviceOf(dst);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // Only system calls here: the test process may have threads.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    const int nul = ::open("/dev/null", O_RDWR);
    if (nul >= 0) {
      ::dup2(nul, 0);
      ::dup2(nul, 1);
    }
    // -f: stays in the foreground, a child of the test; no caching of
    // attributes or entries, so that what the tests change beside it shows.
    ::execl("/usr/bin/bindfs", "bindfs", "-f", "-o", "attr_timeout=0,entry_timeout=0,negative_timeout=0",
            src.constData(), dst.constData(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Mounted once the folder shows another device; one generous bound.
  const QDeadlineTimer limite(60000);
  while (deviceOf(dst) == avant) {
    int statut = 0;
    if (::waitpid(pid, &statut, WNOHANG) == pid || limite.hasExpired()) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &statut, 0);
      raisonMutable() = QStringLiteral("bindfs did not mount %1").arg(cible);
      return false;
    }
    QThread::msleep(10);
  }
  fuse().insert(cible, pid);
  return true;
}

bool demonter(const QString& cible) {
  if (!g_disponible) return false;
  const bool fait = ::umount2(cible.toLocal8Bit().constData(), MNT_DETACH) == 0;
  if (const pid_t pid = fuse().take(cible)) {
    // A FUSE process ends once its file system is unmounted; one bound, then killed.
    int statut = 0;
    const QDeadlineTimer limite(30000);
    while (::waitpid(pid, &statut, WNOHANG) == 0) {
      if (limite.hasExpired()) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &statut, 0);
        break;
      }
      QThread::msleep(10);
    }
  }
  return fait;
}

}  // namespace Montages
