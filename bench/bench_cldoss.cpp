// The folder cleaner on trees of about 1,000,000 items, each figure against a
// shell command on the same tree, in the same run:
// - a run that matches nothing (1,000 folders of 1,000 files and one branch
//   300 levels deep) against `find ROOT`;
// - a run that deletes 1 % of the files (".DS_Store") and a few "Icon\r"
//   folders with their content, confirmation off, against
//   `find ROOT -name .DS_Store -delete` and `rm -rf` of those folders on an
//   identical fresh tree;
// - the interface thread while the run goes through the job runner as the
//   window launches it (longest gap between two beats of a 1 ms timer), the
//   time from a stop request to the run's end (in the walk, and inside one
//   matched folder of 100,000 files), and the heap's peak growth on a tree of
//   100,000 items and on one of 1,000,000.
// The trees go to BM_BENCH_DIR, else /dev/shm, else the temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "jobs/Travail.h"
#include "tools/cldoss/NettoiRun.h"
#include "tools/cldoss/ThreadNettoi.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

namespace {

const QString kIcon = QStringLiteral("Icon\r");
constexpr int kProfondeur = 300;

QString baseBanc() {
  const QString env = qEnvironmentVariable("BM_BENCH_DIR");
  if (!env.isEmpty()) return env;
  if (::access("/dev/shm", W_OK) == 0) return QStringLiteral("/dev/shm");
  return QDir::tempPath();
}

// A temporary folder removed by `rm -rf` (faster than a removal that stats
// every item of a million).
class Racine {
 public:
  Racine() : dir_(baseBanc() + "/bench-cldoss-XXXXXX") { dir_.setAutoRemove(false); }
  ~Racine() { QProcess::execute("rm", {"-rf", "--", dir_.path()}); }
  QString chemin() const { return dir_.path(); }
  QByteArray octets() const { return QFile::encodeName(dir_.path()); }

 private:
  QTemporaryDir dir_;
};

int dossier(int parent, const char* nom) {
  ::mkdirat(parent, nom, 0755);
  return ::openat(parent, nom, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
void fichier(int parent, const char* nom) { ::close(::openat(parent, nom, O_CREAT | O_WRONLY | O_CLOEXEC, 0644)); }
void fichiers(int fd, int n, int premier = 0) {
  char nom[32];
  for (int f = premier; f < n; ++f) {
    ::snprintf(nom, sizeof nom, "photo_%05d.jpg", f);
    fichier(fd, nom);
  }
}

// The branch 300 levels deep, a file at its end.
void brancheProfonde(int racine, const char* auFond = "fond.txt") {
  int fd = dossier(racine, "profond");
  for (int i = 1; i < kProfondeur; ++i) {
    const int n = dossier(fd, "niveau");
    ::close(fd);
    fd = n;
  }
  fichier(fd, auFond);
  ::close(fd);
}

// `dossiers` folders of `parDossier` files and the deep branch; nothing in it
// is matched.
void arbreSansCorrespondance(const QByteArray& racine, int dossiers, int parDossier) {
  const int r = ::open(racine.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  char nom[32];
  for (int d = 0; d < dossiers; ++d) {
    ::snprintf(nom, sizeof nom, "dossier_%04d", d);
    const int fd = dossier(r, nom);
    fichiers(fd, parDossier);
    ::close(fd);
  }
  brancheProfonde(r);
  ::close(r);
}

// 1,000 folders of 10 subfolders of 100 files, one of which is ".DS_Store"
// (1 % of the files), the deep branch with a ".DS_Store" at its end (none
// left shows the run went down to it), and in every 100th folder an "Icon\r" folder of 100 files. Gives the paths of the
// "Icon\r" folders.
QStringList arbreANettoyer(const QByteArray& racine) {
  QStringList icones;
  const int r = ::open(racine.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  char nom[32];
  for (int d = 0; d < 1000; ++d) {
    ::snprintf(nom, sizeof nom, "dossier_%04d", d);
    const int fd = dossier(r, nom);
    for (int s = 0; s < 10; ++s) {
      ::snprintf(nom, sizeof nom, "sous_%02d", s);
      const int sfd = dossier(fd, nom);
      fichier(sfd, ".DS_Store");
      fichiers(sfd, 100, 1);
      ::close(sfd);
    }
    if (d % 100 == 0) {
      const int ifd = dossier(fd, "Icon\r");
      fichiers(ifd, 100);
      ::close(ifd);
      icones.append(QFile::decodeName(racine) + QString("/dossier_%1/").arg(d, 4, 10, QChar('0')) + kIcon);
    }
    ::close(fd);
  }
  brancheProfonde(r, ".DS_Store");
  ::close(r);
  return icones;
}

EntreeNettoyage entree(const QString& racine) {
  EntreeNettoyage e;
  e.dossier = racine;
  e.txt = {kIcon, QStringLiteral(".DS_Store")};
  e.drp = {true, true};
  e.confirmer = false;
  return e;
}

double secondesDepuis(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// A command, its output dropped; its seconds.
double commande(benchmark::State& state, const QString& programme, const QStringList& args) {
  QElapsedTimer t;
  t.start();
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start(programme, args);
  p.waitForFinished(-1);
  const double s = secondesDepuis(t);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    state.SkipWithError(qPrintable(programme + ' ' + args.join(' ')));
  return s;
}

// Lines of `find ARGS`.
int compter(const QStringList& args) {
  QProcess p;
  p.start("find", args);
  p.waitForFinished(-1);
  return int(p.readAllStandardOutput().count('\n'));
}

// Bytes the program holds on its heap.
size_t tasOccupe() { return ::mallinfo2().uordblks; }

// The machine's load over the last minute.
double charge() {
  double l = 0;
  if (FILE* f = ::fopen("/proc/loadavg", "r")) {
    if (::fscanf(f, "%lf", &l) != 1) l = 0;
    ::fclose(f);
  }
  return l;
}

struct Mesure {
  double secondes = 0;
  double ecartMaxMs = 0;  // longest gap between two beats of the interface thread
  double arretMs = -1;    // from the stop request to the run's end
  double tasMo = 0;       // the heap's peak growth during the run
  int lignes = 0;         // report lines
};

// The run as the window launches it: the job on its own thread, stopped by
// the user's flag, a 1 ms timer beating on this (the interface) thread. With
// `arretApresMs` >= 0 the stop is asked that long after the launch, or at the
// first beat where `arreterQuand` holds.
Mesure lancerRun(EntreeNettoyage e, int arretApresMs = -1, const std::function<bool()>& arreterQuand = {}) {
  Mesure m;
  Travail<EntreeNettoyage, ResultatNettoyage> job(&ThreadNettoi_Run, nullptr, Occupation::instance().arret());
  QEventLoop boucle;
  QElapsedTimer total, depuis, arret;
  QTimer battement;
  battement.setInterval(1);
  battement.setTimerType(Qt::PreciseTimer);
  const size_t tas0 = tasOccupe();
  size_t tasMax = tas0;
  QObject::connect(&battement, &QTimer::timeout, [&] {
    m.ecartMaxMs = std::max(m.ecartMaxMs, double(depuis.nsecsElapsed()) / 1e6);
    depuis.restart();
    tasMax = std::max(tasMax, tasOccupe());
    if (arretApresMs >= 0 && !arret.isValid() &&
        (total.elapsed() >= arretApresMs || (arreterQuand && arreterQuand()))) {
      Fncts::ArretUrg = true;
      arret.start();
    }
  });
  QObject::connect(&job, &TravailBase::termine, &boucle, [&] {
    m.secondes = secondesDepuis(total);
    if (arret.isValid()) m.arretMs = double(arret.nsecsElapsed()) / 1e6;
    boucle.quit();
  });
  total.start();
  depuis.start();
  battement.start();
  job.lancer(std::move(e));
  boucle.exec();
  Fncts::ArretUrg = false;
  m.tasMo = double(tasMax - tas0) / (1024 * 1024);
  m.lignes = int(job.prendreResultat().lignes.size());
  return m;
}

// The 1,000,000-item tree that matches nothing, made once per process and
// removed before the application goes.
std::unique_ptr<Racine> gArbre1M;
const Racine& arbre1M() {
  if (!gArbre1M) {
    gArbre1M = std::make_unique<Racine>();
    arbreSansCorrespondance(gArbre1M->octets(), 1000, 1000);
  }
  return *gArbre1M;
}

void charges(benchmark::State& state, double avant) {
  state.counters["charge_avant"] = avant;
  state.counters["charge_apres"] = charge();
}

}  // namespace

// ---- (1) A run that matches nothing, against find ---------------------------------

static void BM_SansCorrespondance1M(benchmark::State& state) {
  const QString racine = arbre1M().chemin();
  commande(state, "find", {racine});  // warms the caches for both
  const double avant = charge();
  double pireRun = 0, pireJob = 0, ecart = 0;
  for (auto _ : state) {
    const double tFind = commande(state, "find", {racine});
    QElapsedTimer t;
    t.start();
    NettoiRun run(NomsAeffacer(entree(racine).txt, entree(racine).drp), {});
    run.parcourir(racine);
    const double tRun = secondesDepuis(t);
    const Mesure job = lancerRun(entree(racine));
    state.SetIterationTime(tRun);
    state.counters["s_find"] = tFind;
    state.counters["s_run"] = tRun;
    state.counters["s_run_job"] = job.secondes;
    pireRun = std::max(pireRun, tRun / tFind);
    pireJob = std::max(pireJob, job.secondes / tFind);
    ecart = std::max(ecart, job.ecartMaxMs);
    state.counters["tas_Mo"] = job.tasMo;
    state.counters["problemes"] = run.lignes().size() + job.lignes;
  }
  // The worst of the iterations.
  state.counters["ratio_run_max"] = pireRun;
  state.counters["ratio_run_job_max"] = pireJob;
  state.counters["ecart_max_ms"] = ecart;
  charges(state, avant);
}
BENCHMARK(BM_SansCorrespondance1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- (2) Deleting: 1 % ".DS_Store" and "Icon\r" folders, against find -delete --------

static void BM_Suppression1M(benchmark::State& state) {
  const double avant = charge();
  double pire = 0, ecart = 0;
  for (auto _ : state) {
    Racine shell, programme;
    const QStringList icones = arbreANettoyer(shell.octets());
    arbreANettoyer(programme.octets());
    commande(state, "find", {shell.chemin()});  // both trees in the caches alike
    commande(state, "find", {programme.chemin()});

    QElapsedTimer t;
    t.start();
    commande(state, "find", {shell.chemin(), "-name", ".DS_Store", "-delete"});
    commande(state, "rm", QStringList{"-rf", "--"} + icones);
    const double tShell = secondesDepuis(t);
    const Mesure m = lancerRun(entree(programme.chemin()));

    state.SetIterationTime(m.secondes);
    state.counters["s_shell"] = tShell;
    state.counters["s_run_job"] = m.secondes;
    pire = std::max(pire, m.secondes / tShell);
    ecart = std::max(ecart, m.ecartMaxMs);
    state.counters["problemes"] = m.lignes;
    // What each side left that it should have deleted (0 and 0).
    state.counters["restes_shell"] = compter({shell.chemin(), "-name", ".DS_Store", "-o", "-name", kIcon});
    state.counters["restes_run"] = compter({programme.chemin(), "-name", ".DS_Store", "-o", "-name", kIcon});
  }
  state.counters["ratio_run_job_max"] = pire;
  state.counters["ecart_max_ms"] = ecart;
  charges(state, avant);
}
BENCHMARK(BM_Suppression1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- (3) A stop: in the 1,000,000-item walk, and inside a matched folder ------------

static void BM_ArretParcours1M(benchmark::State& state) {
  const QString racine = arbre1M().chemin();
  const double avant = charge();
  double pire = 0, ecart = 0;
  for (auto _ : state) {
    const Mesure m = lancerRun(entree(racine), 300);
    state.SetIterationTime(m.secondes);
    pire = std::max(pire, m.arretMs);
    ecart = std::max(ecart, m.ecartMaxMs);
  }
  state.counters["arret_max_ms"] = pire;
  state.counters["ecart_max_ms"] = ecart;
  charges(state, avant);
}
BENCHMARK(BM_ArretParcours1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The chosen folder holds one "Icon\r" folder of 100,000 files. Argument 0:
// the stop comes 20 ms after the launch, while the folder is being listed.
// Argument 1: it comes once the folder's deletion has begun (on tmpfs a
// folder's size falls with each entry removed; elsewhere after 2 s), and the
// files left show that it had.
static void BM_ArretDossierApparie100k(benchmark::State& state) {
  const double avant = charge();
  double pire = 0, ecart = 0, restants = 1e9, restantsMax = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Racine r;
    const int fd = ::open(r.octets().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int ifd = dossier(fd, "Icon\r");
    fichiers(ifd, 100000);
    ::close(ifd);
    ::close(fd);
    state.ResumeTiming();
    const QByteArray icone = QFile::encodeName(r.chemin() + '/' + kIcon);
    struct stat st;
    ::stat(icone.constData(), &st);
    const off_t taille = st.st_size;
    const bool pendantSuppression = state.range(0) == 1;
    const Mesure m = lancerRun(entree(r.chemin()), pendantSuppression ? 2000 : 20, [&] {
      if (!pendantSuppression) return false;
      struct stat maintenant;
      return ::stat(icone.constData(), &maintenant) != 0 || maintenant.st_size < taille;
    });
    state.SetIterationTime(m.secondes);
    pire = std::max(pire, m.arretMs);
    ecart = std::max(ecart, m.ecartMaxMs);
    const double n = compter({r.chemin() + '/' + kIcon, "-type", "f"});
    restants = std::min(restants, n);
    restantsMax = std::max(restantsMax, n);
  }
  state.counters["arret_max_ms"] = pire;
  state.counters["ecart_max_ms"] = ecart;
  state.counters["fichiers_restants_min"] = restants;
  state.counters["fichiers_restants_max"] = restantsMax;
  charges(state, avant);
}
BENCHMARK(BM_ArretDossierApparie100k)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// ---- (4) The heap's peak growth: 100,000 items against 1,000,000 -----------------

static void BM_Memoire(benchmark::State& state) {
  Racine petit;
  arbreSansCorrespondance(petit.octets(), 100, 1000);
  const QString grand = arbre1M().chemin();
  const double avant = charge();
  for (auto _ : state) {
    const Mesure p = lancerRun(entree(petit.chemin()));
    const Mesure g = lancerRun(entree(grand));
    state.SetIterationTime(g.secondes);
    state.counters["tas_Mo_100k"] = p.tasMo;
    state.counters["tas_Mo_1M"] = g.tasMo;
    state.counters["ecart_max_ms"] = std::max(p.ecartMaxMs, g.ecartMaxMs);
  }
  charges(state, avant);
}
BENCHMARK(BM_Memoire)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The same beat with nothing running: the gap the machine's own scheduling
// gives an idle interface thread.
static void BM_EcartRepos(benchmark::State& state) {
  double pire = 0;
  for (auto _ : state) {
    QEventLoop boucle;
    QElapsedTimer depuis;
    QTimer battement;
    battement.setInterval(1);
    battement.setTimerType(Qt::PreciseTimer);
    QObject::connect(&battement, &QTimer::timeout, [&] {
      pire = std::max(pire, double(depuis.nsecsElapsed()) / 1e6);
      depuis.restart();
    });
    QTimer::singleShot(3000, &boucle, &QEventLoop::quit);
    depuis.start();
    battement.start();
    boucle.exec();
  }
  state.counters["ecart_max_ms"] = pire;
}
BENCHMARK(BM_EcartRepos)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  gArbre1M.reset();
  return 0;
}
