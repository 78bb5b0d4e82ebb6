// Re-creating the links of a copied tree: 100,000 links (100 folders of
// 1,000) that point into the old tree, re-created to point inside the copy.
// Measured against a bare loop of symlinkat + renameat2 on the same names,
// in the same run: the re-creation routine alone, then the whole restore
// step (the list parsed and resolved, each link examined, looked up and
// re-created), then the whole run as the window starts it (the job on its
// thread, the shared walker).
// Memorising a tree of 1,000,000 items holding 100,000 links (inside,
// outside, broken), as the window runs it, against
// `find ROOT -type l -print0 | xargs -0 realpath -q` on the same tree.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdio.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "platform/AliasRacine.h"
#include "platform/Listing.h"
#include "tools/aldoss/AliasRun.h"
#include "tools/aldoss/TravailAlias.h"
#include "util/Occupation.h"

namespace {

constexpr int kDossiers = 100, kLiens = 1000;

QString nomDossier(int d) { return QString("dossier_%1").arg(d, 3, 10, QChar('0')); }
QString nomLien(int l) { return QString("lien_%1").arg(l, 5, 10, QChar('0')); }

// A copy of the tree: its links still lead into the old tree.
void faireCopie(const QString& racine, const QByteArray& ancienneCible) {
  QDir().mkpath(racine + "/cible");
  for (int d = 0; d < kDossiers; ++d) {
    const QString dossier = racine + '/' + nomDossier(d);
    QDir().mkpath(dossier);
    for (int l = 0; l < kLiens; ++l)
      ::symlink(ancienneCible.constData(), QFile::encodeName(dossier + '/' + nomLien(l)).constData());
  }
}

// Bytes the program holds on its heap.
size_t tasOccupe() { return ::mallinfo2().uordblks; }

void BM_Restauration100k(benchmark::State& state) {
  const int n = kDossiers * kLiens;
  for (auto _ : state) {
    QTemporaryDir tmp(QDir::tempPath() + "/bench-alias-XXXXXX");
    QDir().mkpath(tmp.path() + "/ancien/cible");
    const QByteArray ancienne = QFile::encodeName(tmp.path() + "/ancien/cible");
    const QString base = tmp.path() + "/base", routine = tmp.path() + "/routine", complete = tmp.path() + "/complete";
    for (const QString& r : {base, routine, complete}) faireCopie(r, ancienne);

    // Folder by folder, in turn, so that a change of the machine's load
    // weighs on the three the same way.
    const QByteArray cibleBase = QFile::encodeName(base + "/cible");
    const platform::AliasRacine racineRoutine(routine);
    const QString cibleRoutine = racineRoutine.chemin() + "/cible";
    const platform::AliasRacine racine(complete);
    AliasRun run(racine, false, false, {});
    qint64 tBase = 0, tRoutine = 0, tComplete = 0, tListe = 0;
    size_t memoire = 0;
    int echecs = 0;
    QElapsedTimer t;
    for (int d = 0; d < kDossiers; ++d) {
      // Bare loop: a new link under a temporary name, renamed over the old one.
      t.start();
      const int fd = ::open(QFile::encodeName(base + '/' + nomDossier(d)).constData(), O_PATH | O_DIRECTORY);
      for (int l = 0; l < kLiens; ++l) {
        ::symlinkat(cibleBase.constData(), fd, ".tmp");
        ::renameat2(fd, ".tmp", fd, QFile::encodeName(nomLien(l)).constData(), 0);
      }
      ::close(fd);
      tBase += t.nsecsElapsed();

      // The re-creation routine, from relative paths as the run gives them.
      t.start();
      for (int l = 0; l < kLiens; ++l)
        echecs += racineRoutine.recreerLien(QString('/' + nomDossier(d) + '/' + nomLien(l)), cibleRoutine) != 0;
      tRoutine += t.nsecsElapsed();

      // The whole restore step: the folder's lines of the list, then every
      // link of the folder as the walk meets it.
      QStringList lignes;
      for (int l = 0; l < kLiens; ++l) lignes.append(':' + nomDossier(d) + ':' + nomLien(l) + "\t:cible:");
      t.start();
      const size_t avant = tasOccupe();
      for (const QString& ligne : std::as_const(lignes)) run.ligneListe(ligne);
      memoire += tasOccupe() - avant;
      tListe += t.nsecsElapsed();
      const QString dossier = racine.chemin() + '/' + nomDossier(d);
      const int dfd = ::open(QFile::encodeName(dossier).constData(), O_PATH | O_DIRECTORY);
      for (const platform::ChildEntry& f : platform::listChildren(dossier).entries)
        run.enfant(dfd, dossier, f.name, f.isLink, f.isFolder);
      ::close(dfd);
      tComplete += t.nsecsElapsed();
    }
    echecs += int(run.lignes().size());

    state.SetIterationTime(double(tRoutine) / 1e9);
    state.counters["ns_base"] = double(tBase) / n;
    state.counters["ns_routine"] = double(tRoutine) / n;
    state.counters["ns_restauration"] = double(tComplete) / n;
    state.counters["ns_liste"] = double(tListe) / n;
    state.counters["ratio_routine"] = double(tRoutine) / double(tBase);
    state.counters["ratio_restauration"] = double(tComplete) / double(tBase);
    state.counters["Mo_liste"] = double(memoire) / (1024 * 1024);
    state.counters["problemes"] = echecs;
  }
}
BENCHMARK(BM_Restauration100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// The whole run as the window starts it: the job on its own thread.
ResultatAlias lancerRun(EntreeAlias e) {
  static int argc = 1;
  static char nom[] = "bench_alias";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  Travail<EntreeAlias, ResultatAlias> job(&TravailAlias::executer, nullptr, Occupation::instance().arret());
  QEventLoop boucle;
  QObject::connect(&job, &TravailBase::termine, &boucle, &QEventLoop::quit);
  job.lancer(std::move(e));
  boucle.exec();
  return job.prendreResultat();
}

double secondesDepuis(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

}  // namespace

void BM_RestaurationRunComplet100k(benchmark::State& state) {
  const int n = kDossiers * kLiens;
  for (auto _ : state) {
    QTemporaryDir tmp(QDir::tempPath() + "/bench-alias-XXXXXX");
    QDir().mkpath(tmp.path() + "/ancien/cible");
    const QByteArray ancienne = QFile::encodeName(tmp.path() + "/ancien/cible");
    const QString base = tmp.path() + "/base", complete = tmp.path() + "/complete";
    for (const QString& r : {base, complete}) faireCopie(r, ancienne);
    EntreeAlias e;
    e.dossier = complete;
    e.memoriser = false;
    for (int d = 0; d < kDossiers; ++d)
      for (int l = 0; l < kLiens; ++l) e.lignes.append(':' + nomDossier(d) + ':' + nomLien(l) + "\t:cible:");

    QElapsedTimer t;
    t.start();
    const QByteArray cibleBase = QFile::encodeName(base + "/cible");
    for (int d = 0; d < kDossiers; ++d) {
      const int fd = ::open(QFile::encodeName(base + '/' + nomDossier(d)).constData(), O_PATH | O_DIRECTORY);
      for (int l = 0; l < kLiens; ++l) {
        ::symlinkat(cibleBase.constData(), fd, ".tmp");
        ::renameat2(fd, ".tmp", fd, QFile::encodeName(nomLien(l)).constData(), 0);
      }
      ::close(fd);
    }
    const double tBase = secondesDepuis(t);
    t.start();
    const ResultatAlias r = lancerRun(std::move(e));
    const double tRun = secondesDepuis(t);
    state.SetIterationTime(tRun);
    state.counters["s_base"] = tBase;
    state.counters["s_run"] = tRun;
    state.counters["ratio_run"] = tRun / tBase;
    state.counters["problemes"] = double(r.rapport.size());
    state.counters["liens"] = n;
  }
}
BENCHMARK(BM_RestaurationRunComplet100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,000 folders of 900 empty files and 100 links: 40 inside, 30 outside, 30 broken.
void BM_Memorisation1M(benchmark::State& state) {
  for (auto _ : state) {
    QTemporaryDir tmp(QDir::tempPath() + "/bench-alias-XXXXXX");
    const QString racine = tmp.path() + "/arbre";
    QDir().mkpath(tmp.path() + "/dehors");
    const QByteArray dehors = QFile::encodeName(tmp.path() + "/dehors");
    const QByteArray casse = QFile::encodeName(tmp.path() + "/nulle-part");
    for (int d = 0; d < 1000; ++d) {
      const QString dossier = racine + QString("/d%1").arg(d, 4, 10, QChar('0'));
      QDir().mkpath(dossier);
      const int fd = ::open(QFile::encodeName(dossier).constData(), O_PATH | O_DIRECTORY);
      const QByteArray dedans = QFile::encodeName(dossier + "/f000");
      char nom[32];
      for (int f = 0; f < 900; ++f) {
        ::snprintf(nom, sizeof nom, "f%03d", f);
        ::close(::openat(fd, nom, O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
      }
      for (int l = 0; l < 100; ++l) {
        ::snprintf(nom, sizeof nom, "l%03d", l);
        ::symlinkat((l < 40 ? dedans : l < 70 ? dehors : casse).constData(), fd, nom);
      }
      ::close(fd);
    }
    const QString commande = QString("find '%1' -type l -print0 | xargs -0 realpath -q > /dev/null").arg(racine);
    QProcess::execute("bash", {"-c", commande});  // warms the caches for both
    QElapsedTimer t;
    t.start();
    QProcess::execute("bash", {"-c", commande});
    const double tFind = secondesDepuis(t);
    EntreeAlias e;
    e.dossier = racine;
    t.start();
    const ResultatAlias r = lancerRun(std::move(e));
    const double tRun = secondesDepuis(t);
    state.SetIterationTime(tRun);
    state.counters["s_find"] = tFind;
    state.counters["s_run"] = tRun;
    state.counters["ratio_run"] = tRun / tFind;
    state.counters["lignes"] = double(r.lignesListe.size());
    state.counters["problemes"] = double(r.rapport.size());
  }
}
BENCHMARK(BM_Memorisation1M)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
