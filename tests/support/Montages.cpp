#include "Montages.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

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

bool demonter(const QString& cible) {
  return g_disponible && ::umount2(cible.toLocal8Bit().constData(), MNT_DETACH) == 0;
}

}  // namespace Montages
