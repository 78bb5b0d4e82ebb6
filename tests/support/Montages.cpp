#include "Montages.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "tests/support/TestSupport.h"

namespace Montages {

namespace {
bool g_disponible = false;
bool g_manque = true;  // the last refusal was for want of something on the machine

// Function-local: the tests enter the namespace from their own static
// initialisers, before this file's globals would be constructed.
QString& raisonMutable() {
  static QString raison = QStringLiteral("mounts not tried: call Montages::entrerEspacePrive() before main");
  return raison;
}

bool refus(const QString& pourquoi, bool manque) {
  raisonMutable() = pourquoi;
  g_manque = manque;
  return false;
}

QString erreurSysteme() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A new FUSE mount is tried: no reason yet, and nothing missing.
bool essai() {
  if (!g_disponible) return false;
  raisonMutable().clear();
  g_manque = false;
  return true;
}
}  // namespace

bool entrerEspacePrive() {
  if (::geteuid() != 0)
    return refus(QStringLiteral("mount tests need root (set BM_TEST_AS_ROOT=1 for this test)"), true);
  if (::unshare(CLONE_NEWNS) != 0)
    return refus(QStringLiteral("unshare(CLONE_NEWNS) refused: %1").arg(erreurSysteme()), true);
  // Nothing mounted here may travel back to the machine's namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return refus(QStringLiteral("making / private refused: %1").arg(erreurSysteme()), true);
  g_disponible = true;
  raisonMutable().clear();
  return true;
}

bool disponible() { return g_disponible; }
QString raison() { return raisonMutable(); }

bool exiges() {
  const QByteArray v = qgetenv("BM_MONTAGES_EXIGES");
  return !v.isEmpty() && v != "0";
}

bool sautPermis() { return g_manque && !exiges(); }

bool lier(const QString& source, const QString& cible) {
  return g_disponible &&
         ::mount(source.toLocal8Bit().constData(), cible.toLocal8Bit().constData(), nullptr, MS_BIND, nullptr) == 0;
}

bool lierLectureSeule(const QString& source, const QString& cible) {
  if (!lier(source, cible)) return false;
  // A bind mount takes its flags only from a remount of its own.
  if (::mount(nullptr, cible.toLocal8Bit().constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0)
    return true;
  ::umount2(cible.toLocal8Bit().constData(), MNT_DETACH);
  return false;
}

bool tmpfs(const QString& cible) {
  if (!g_disponible) return false;
  if (::mount("bm-test", cible.toLocal8Bit().constData(), "tmpfs", 0, "size=16m") == 0) return true;
  return refus(QStringLiteral("tmpfs refused at %1: %2").arg(cible, erreurSysteme()), false);
}

namespace {
// The options the file system of the last mount at `cible` shows
// (/proc/self/mountinfo: the field after the source); empty when not found.
QByteArray optionsDuMontage(const QByteArray& cible) {
  QFile f(QStringLiteral("/proc/self/mountinfo"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray options;
  for (const QByteArray& ligne : f.readAll().split('\n')) {
    const QList<QByteArray> champs = ligne.split(' ');
    const qsizetype tiret = champs.indexOf("-");
    if (champs.size() > 4 && champs[4] == cible && tiret > 0 && tiret + 3 < champs.size()) options = champs[tiret + 3];
  }
  return options;
}
}  // namespace

bool overlay(const QString& couches, const QString& cible) {
  if (!essai()) return false;
  const QByteArray c = QFile::encodeName(couches);
  for (const char* n : {"/bas", "/haut", "/travail"})
    if (::mkdir(c + n, 0755) != 0 && errno != EEXIST)
      return refus(QStringLiteral("%1%2 not made: %3").arg(couches, QLatin1String(n), erreurSysteme()), false);
  const QByteArray options = "lowerdir=" + c + "/bas,upperdir=" + c + "/haut,workdir=" + c + "/travail,redirect_dir=off";
  const QByteArray dst = QFile::encodeName(cible);
  if (::mount("bm-overlay", dst.constData(), "overlay", 0, options.constData()) != 0) {
    const bool manque = errno == ENODEV;  // no overlay in this kernel
    return refus(QStringLiteral("overlay refused at %1: %2").arg(cible, erreurSysteme()), manque);
  }
  // The kernel's default redirect_dir is not shown; any other one is.
  const QByteArray vu = optionsDuMontage(QFile::encodeName(QFileInfo(cible).canonicalFilePath()));
  if (vu.contains("upperdir=") && (!vu.contains("redirect_dir=") || vu.contains("redirect_dir=off"))) return true;
  ::umount2(dst.constData(), MNT_DETACH);
  return refus(QStringLiteral("overlay at %1 shows the options \"%2\", not redirect_dir off")
                   .arg(cible, QString::fromLocal8Bit(vu)),
               false);
}

namespace {
// The FUSE processes by mount point, awaited at their unmount.
QHash<QString, pid_t>& processusFuse() {
  static QHash<QString, pid_t> h;
  return h;
}

dev_t deviceOf(const QByteArray& path) {
  struct stat st;
  return ::stat(path.constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

// The last lines a child wrote to its log, for a reason.
QString finDuJournal(const QString& journal) {
  QFile f(journal);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray tout = f.readAll().trimmed();
  return QString::fromLocal8Bit(tout.right(600)).replace('\n', QLatin1String(" | "));
}

struct Lancement {
  QList<QByteArray> arguments;  // the program's absolute path first
  QString journal;              // its stderr (empty: the test's)
  bool espacePropre = false;    // a mount namespace of its own, with /run/sshd
};

// Starts a child that dies with the test (PR_SET_PDEATHSIG, as the program's
// children do). -1 when the fork failed.
pid_t lancer(const Lancement& l) {
  std::vector<char*> argv;
  for (const QByteArray& a : l.arguments) argv.push_back(const_cast<char*>(a.constData()));
  argv.push_back(nullptr);
  const QByteArray journal = QFile::encodeName(l.journal);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Only system calls here: the test process may have threads.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  if (l.espacePropre) {
    // sshd needs its privilege-separation folder, which a machine where the
    // service never ran lacks: a tmpfs over /run, seen by sshd alone.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(126);
    if (::access("/run/sshd", F_OK) != 0 &&
        (::mount("bm-sshd", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755,size=1m") != 0 ||
         ::mkdir("/run/sshd", 0755) != 0))
      ::_exit(126);
  }
  const int nul = ::open("/dev/null", O_RDWR);
  if (nul >= 0) {
    ::dup2(nul, 0);
    ::dup2(nul, 1);
  }
  if (!journal.isEmpty()) {
    const int j = ::open(journal.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (j >= 0) ::dup2(j, 2);
  }
  // A long-lived child keeps none of the test's descriptors.
  ::close_range(3, ~0U, 0);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Ends a child: `signal` first, SIGKILL after the bound.
void terminer(pid_t pid, int signal, int attenteMs) {
  int statut = 0;
  if (signal) ::kill(pid, signal);
  const QDeadlineTimer limite(attenteMs);
  while (::waitpid(pid, &statut, WNOHANG) == 0) {
    if (limite.hasExpired()) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &statut, 0);
      return;
    }
    QThread::msleep(10);
  }
}

// Waits until `cible` shows another device than before (mounted), or the
// FUSE process ends; one generous bound.
bool attendreMontage(pid_t pid, const QByteArray& cible, dev_t avant) {
  const QDeadlineTimer limite(60000);
  while (deviceOf(cible) == avant) {
    int statut = 0;
    if (::waitpid(pid, &statut, WNOHANG) == pid) return false;
    if (limite.hasExpired()) {
      terminer(pid, SIGKILL, 0);
      return false;
    }
    QThread::msleep(10);
  }
  return true;
}

bool monterPar(const Lancement& l, const QString& cible, const char* nom) {
  const QByteArray dst = QFile::encodeName(cible);
  const dev_t avant = deviceOf(dst);
  const pid_t pid = lancer(l);
  if (pid < 0) return refus(QStringLiteral("fork refused: %1").arg(erreurSysteme()), false);
  if (!attendreMontage(pid, dst, avant)) {
    const QString fin = l.journal.isEmpty() ? QString() : finDuJournal(l.journal);
    const QString journal = fin.isEmpty() ? QString() : ": " + fin;
    return refus(QStringLiteral("%1 did not mount %2%3").arg(QLatin1String(nom), cible, journal), false);
  }
  processusFuse().insert(cible, pid);
  return true;
}

// False when the program and /dev/fuse are there; else true, the reason given.
bool fuseManquant(const char* binaire) {
  if (::access(binaire, X_OK) == 0 && ::access("/dev/fuse", R_OK | W_OK) == 0) return false;
  refus(QStringLiteral("%1 or /dev/fuse missing (scripts/setup installs it)").arg(QLatin1String(binaire)), true);
  return true;
}
}  // namespace

const char* nom(Fuse genre) { return genre == Fuse::Sshfs ? "sshfs" : "bindfs"; }

bool fuse(Fuse genre, const QString& source, const QString& cible, Caches caches) {
  return genre == Fuse::Sshfs ? sshfs(source, cible) : bindfs(source, cible, caches);
}

namespace {
constexpr const char* kCachesLongues = "attr_timeout=600,entry_timeout=600";
}  // namespace

bool bindfs(const QString& source, const QString& cible, Caches caches) {
  if (!essai()) return false;
  if (fuseManquant("/usr/bin/bindfs")) return false;
  // -f: stays in the foreground, a child of the test.
  QList<QByteArray> arguments{"/usr/bin/bindfs", "-f"};
  if (caches == Caches::Coupes) arguments << "-o" << "attr_timeout=0,entry_timeout=0,negative_timeout=0";
  if (caches == Caches::Longues) arguments << "-o" << kCachesLongues;
  if (caches == Caches::Noyau) arguments << "-o" << "kernel_cache";
  arguments << QFile::encodeName(source) << QFile::encodeName(cible);
  return monterPar({arguments, {}}, cible, "bindfs");
}

namespace {
constexpr const char* kSshd = "/usr/sbin/sshd";
constexpr const char* kSshKeygen = "/usr/bin/ssh-keygen";

// The test's one sshd: its folder (keys, configuration, logs), its port and
// process; ended at the test's exit.
struct Serveur {
  QTemporaryDir dossier{QDir::tempPath() + QStringLiteral("/bm-sshd-XXXXXX")};
  pid_t pid = 0;
  int port = 0;
  int montages = 0;  // names each mount's log

  QString chemin(const char* nom) const { return dossier.filePath(QLatin1String(nom)); }
  ~Serveur() {
    if (pid > 0) terminer(pid, SIGTERM, 5000);
  }
};

std::optional<Serveur>& serveur() {
  static std::optional<Serveur> s;
  return s;
}

// A port free on 127.0.0.1 now (another program may take it before sshd).
int portLibre() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

bool ecrire(const QString& chemin, const QByteArray& contenu) {
  QFile f(chemin);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(contenu) == contenu.size();
}

bool cle(const Serveur& s, const char* nom) {
  const pid_t pid = lancer({{kSshKeygen, "-q", "-t", "ed25519", "-N", "", "-C", "bm-test", "-f",
                             QFile::encodeName(s.chemin(nom))},
                            s.chemin("ssh-keygen.log")});
  int statut = 0;
  return pid > 0 && ::waitpid(pid, &statut, 0) == pid && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// sshd started on a free port, or the reason why not. Only public-key
// logins of the test's key, as root, to the SFTP server alone; nothing of
// the machine's configuration, no PAM, no pid file, its log in the folder.
bool demarrerServeur() {
  std::optional<Serveur>& s = serveur();
  int statut = 0;
  if (s && s->pid > 0 && ::waitpid(s->pid, &statut, WNOHANG) == 0) return true;
  if (s) s->pid = 0;  // ended: another one
  s.emplace();
  if (!s->dossier.isValid()) return refus(QStringLiteral("no temporary folder for sshd"), false);
  if (!cle(*s, "hote") || !cle(*s, "utilisateur") ||
      !QFile::copy(s->chemin("utilisateur.pub"), s->chemin("authorized_keys")))
    return refus(QStringLiteral("ssh-keygen failed: %1").arg(finDuJournal(s->chemin("ssh-keygen.log"))), false);
  QString dernier;
  for (int tour = 0; tour < 5; ++tour) {
    s->port = portLibre();
    const QByteArray config = "ListenAddress 127.0.0.1\nPort " + QByteArray::number(s->port) +
                              "\nHostKey " + QFile::encodeName(s->chemin("hote")) +
                              "\nAuthorizedKeysFile " + QFile::encodeName(s->chemin("authorized_keys")) +
                              "\nPidFile none\nUsePAM no\nStrictModes no\nPermitRootLogin prohibit-password\n"
                              "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                              "Subsystem sftp internal-sftp\nForceCommand internal-sftp\n";
    const QString journal = s->chemin("sshd.log");
    QFile::remove(journal);
    if (!ecrire(s->chemin("sshd_config"), config)) return refus(QStringLiteral("sshd_config not written"), false);
    const pid_t pid =
        lancer({{kSshd, "-D", "-e", "-f", QFile::encodeName(s->chemin("sshd_config"))}, journal, true});
    if (pid < 0) return refus(QStringLiteral("fork refused: %1").arg(erreurSysteme()), false);
    // Ready once it says it listens; a port taken meanwhile ends it: another.
    const QByteArray pret = "Server listening on 127.0.0.1 port " + QByteArray::number(s->port);
    const QDeadlineTimer limite(30000);
    bool fini = false;
    for (;;) {
      QFile f(journal);
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains(pret)) break;
      if (::waitpid(pid, &statut, WNOHANG) == pid || limite.hasExpired()) {
        if (limite.hasExpired()) terminer(pid, SIGKILL, 0);
        fini = true;
        break;
      }
      QThread::msleep(10);
    }
    if (!fini) {
      s->pid = pid;
      return true;
    }
    dernier = finDuJournal(journal);
  }
  return refus(QStringLiteral("sshd did not start: %1").arg(dernier), false);
}
}  // namespace

namespace {
bool monterSshfs(const QString& source, const QString& cible, Caches caches, Liens liens, QString* journalRequetes) {
  if (!essai()) return false;
  if (fuseManquant("/usr/bin/sshfs")) return false;
  if (::access(kSshd, X_OK) != 0 || ::access(kSshKeygen, X_OK) != 0)
    return refus(QStringLiteral("sshd or ssh-keygen missing (scripts/setup installs openssh-server)"), true);
  if (!demarrerServeur()) return false;
  Serveur& s = *serveur();
  const QString journal = s.chemin("sshfs-") + QString::number(++s.montages) + QStringLiteral(".log");
  // sshfs's default options: only what connects without a question, and
  // none of the machine's ssh configuration (-F /dev/null, which also keeps
  // ssh from making ~/.ssh).
  QByteArray options = "IdentityFile=" + QFile::encodeName(s.chemin("utilisateur")) +
                       ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,port=" +
                       QByteArray::number(s.port);
  if (caches == Caches::Coupes) options += ",dir_cache=no,attr_timeout=0,entry_timeout=0,negative_timeout=0";
  if (caches == Caches::Longues) options += QByteArray(",") + kCachesLongues;
  if (caches == Caches::Noyau) options += ",kernel_cache";
  if (liens == Liens::Refuses) options += ",disable_hardlink";
  // Each request sshfs sends, on a line of its log.
  if (journalRequetes) {
    options += ",sshfs_debug";
    *journalRequetes = journal;
  }
  return monterPar({{"/usr/bin/sshfs", "-f", "-F", "/dev/null", "-o", options,
                     "root@127.0.0.1:" + QFile::encodeName(source), QFile::encodeName(cible)},
                    journal},
                   cible, "sshfs");
}
}  // namespace

bool sshfs(const QString& source, const QString& cible, Caches caches, Liens liens) {
  return monterSshfs(source, cible, caches, liens, nullptr);
}

bool sshfsJournal(const QString& source, const QString& cible, QString* journal) {
  return monterSshfs(source, cible, Caches::Defaut, Liens::Permis, journal);
}

bool couper(const QString& cible) {
  const pid_t pid = processusFuse().take(cible);
  if (pid <= 0) return false;
  terminer(pid, SIGKILL, 30000);
  return true;
}

bool demonter(const QString& cible) {
  if (!g_disponible) return false;
  const bool fait = ::umount2(QFile::encodeName(cible).constData(), MNT_DETACH) == 0;
  // A FUSE process ends once its file system is unmounted; one bound, then killed.
  if (const pid_t pid = processusFuse().take(cible)) terminer(pid, 0, 30000);
  return fait;
}

namespace {
bool cacheFuseDans(const QByteArray& dossier) {
  DIR* d = ::opendir(dossier.constData());
  if (!d) return false;
  bool trouve = false;
  while (const dirent* e = ::readdir(d)) {
    const QByteArray n(e->d_name);
    if (n == "." || n == "..") continue;
    if (n.startsWith(".fuse_hidden")) trouve = true;
    else if (e->d_type == DT_DIR) trouve = cacheFuseDans(dossier + '/' + n);
    if (trouve) break;
  }
  ::closedir(d);
  return trouve;
}
}  // namespace

bool fermeturesArrivees(const QString& dessous) {
  const QDeadlineTimer limite(TestSupport::kAttenteMs);
  while (cacheFuseDans(QFile::encodeName(dessous))) {
    if (limite.hasExpired()) return false;
    QThread::msleep(5);
  }
  return true;
}

}  // namespace Montages
