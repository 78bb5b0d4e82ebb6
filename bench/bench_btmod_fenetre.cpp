// Batch permissions on the shared 100,000-file tree: the run step against the
// same commands typed in a shell, the program's own steps (unlock, extended
// attributes, access lists) against find, the interface thread while a run
// goes through the window, and the window's path label with a long path.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "bench/ArbreBench.h"
#include "platform/PermItem.h"
#include "platform/Seams.h"
#include "tools/WinBtmod.h"
#include "tools/btmod/ExecutionPerm.h"
#include "tools/btmod/ListePerm.h"
#include "tools/btmod/ParcoursPerm.h"

namespace {

QString moi() { return platform::userName(::getuid()); }

// The list of the window for the tree, recursive. With chown and chmod, the
// tree is taken for another user's, so that chown runs (to this user: every
// item keeps its owner, as it keeps its bits).
Btmod::ListePerm liste(bool deverrouiller, bool xattrs, bool acl, bool chownChmod) {
  Btmod::OptionsPerm o;
  o.element = platform::readPermItem(arbre_bench::arbre());
  o.dossier = true;
  o.sousRep = true;
  o.deverrouiller = deverrouiller;
  o.effXattrs = xattrs;
  o.effAcl = acl;
  if (chownChmod) {
    o.element.uid += 1;
    o.possesseur = {moi(), qint64(::getuid())};
    o.cases.fixer(0, 0, Qt::Checked);  // u+rw,g+r,o+r: every item keeps what it has
    o.cases.fixer(0, 1, Qt::Checked);
    o.cases.fixer(1, 0, Qt::Checked);
    o.cases.fixer(2, 0, Qt::Checked);
  }
  return Btmod::ChgtUsrGrpPerm(o);
}

void executer(benchmark::State& state, const Btmod::ListePerm& l) {
  const Btmod::ResultatExecution r = Btmod::executerListe(l, {}, Btmod::parcoursArbre());
  if (!r.succes) state.SkipWithError(qPrintable(r.ligneEchouee + ": " + r.erreur));
}

// A command line through /bin/sh, its output dropped.
void shell(benchmark::State& state, const QString& ligne) {
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), ligne});
  p.waitForFinished(-1);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) state.SkipWithError(qPrintable(ligne));
}

QString arbreCite() { return Btmod::citerChemin(arbre_bench::arbre()); }

// Every file of the tree read-only, so that both sides of the unlock have
// every file to change (not timed).
void verrouiller(benchmark::State& state) {
  state.PauseTiming();
  shell(state, "find " + arbreCite() + " -type f -exec chmod a-w {} +");
  state.ResumeTiming();
}

// The longest gap, in ms, between two beats of a 1 ms timer on the interface
// thread while `boucle` runs, `debut` called as the beat starts.
double plusLongEcart(QEventLoop& boucle, const std::function<void()>& debut) {
  double pire = 0;
  QElapsedTimer depuis;
  QTimer battement;
  battement.setInterval(1);
  QObject::connect(&battement, &QTimer::timeout, [&] {
    pire = std::max(pire, depuis.nsecsElapsed() / 1e6);
    depuis.restart();
  });
  depuis.start();
  battement.start();
  debut();
  boucle.exec();
  return pire;
}

}  // namespace

// ---- chown -R and chmod -R: the run step against the same line in a shell ----

static void BM_EtapeChownChmod(benchmark::State& state) {
  const Btmod::ListePerm l = liste(false, false, false, true);
  for (auto _ : state) executer(state, l);
}
BENCHMARK(BM_EtapeChownChmod)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The plain commands: chown -R, which clears the special bits, then chmod -R.
static void BM_ShellChownChmod(benchmark::State& state) {
  const QString ligne = "chown -R " + moi() + " " + arbreCite() + " && chmod -R u+rw,g+r,o+r " + arbreCite();
  for (auto _ : state) shell(state, ligne);
}
BENCHMARK(BM_ShellChownChmod)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The lines the window copies for the same list: the special bits kept too.
static void BM_ShellLignesChownChmod(benchmark::State& state) {
  const QString ligne = liste(false, false, false, true).formePressePapiers();
  for (auto _ : state) shell(state, ligne);
}
BENCHMARK(BM_ShellLignesChownChmod)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- The program's own steps against find ----------------------------------------

static void BM_EtapeDeverrouiller(benchmark::State& state) {
  const Btmod::ListePerm l = liste(true, false, false, false);
  for (auto _ : state) {
    verrouiller(state);
    executer(state, l);
  }
}
BENCHMARK(BM_EtapeDeverrouiller)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

static void BM_FindChmodUW(benchmark::State& state) {
  const QString ligne = "find " + arbreCite() + " -type f -exec chmod u+w {} +";
  for (auto _ : state) {
    verrouiller(state);
    shell(state, ligne);
  }
}
BENCHMARK(BM_FindChmodUW)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

static void BM_EtapeXattrs(benchmark::State& state) {
  const Btmod::ListePerm l = liste(false, true, false, false);
  for (auto _ : state) executer(state, l);
}
BENCHMARK(BM_EtapeXattrs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

static void BM_EtapeAcl(benchmark::State& state) {
  const Btmod::ListePerm l = liste(false, false, true, false);
  for (auto _ : state) executer(state, l);
}
BENCHMARK(BM_EtapeAcl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

static void BM_FindStat(benchmark::State& state) {
  const QString ligne = "find " + arbreCite() + " -exec stat {} +";
  for (auto _ : state) shell(state, ligne);
}
BENCHMARK(BM_FindStat)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- Through the window: the interface thread while every step runs ---------------

static void BM_FenetreEcartInterface(benchmark::State& state) {
  WinBtmod* w = WinBtmod::instance(true);
  QEventLoop attente;
  QObject::connect(w, &WinBtmod::listesComptesPretes, &attente, &QEventLoop::quit);
  if (!w->comptesCharges()) attente.exec();
  w->ActButtEltBm(arbre_bench::arbre(), true);
  w->findChild<QCheckBox*>("CheckBoxSsRep")->setChecked(true);
  w->findChild<QCheckBox*>("CheckBoxDeVerr")->setChecked(true);
  w->findChild<QCheckBox*>("CheckBoxEffACL")->setChecked(true);
  Seams::pushMessageAnswer(QStringLiteral("Ok"));  // the attributes warning
  w->findChild<QCheckBox*>("CheckBoxEffXattrs")->setChecked(true);
  w->findChild<QComboBox*>("PopMenuUser")->setCurrentText(moi());
  double pire = 0;
  for (auto _ : state) {
    QEventLoop boucle;
    QObject::connect(w, &WinBtmod::executionTerminee, &boucle, &QEventLoop::quit);
    Seams::pushMessageAnswer(QStringLiteral("Traiter"));
    pire = std::max(pire, plusLongEcart(boucle, [w] { w->findChild<QPushButton*>("PushButtTrait")->click(); }));
  }
  state.counters["ecart_max_ms"] = pire;
  delete w;
}
BENCHMARK(BM_FenetreEcartInterface)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same beat with nothing running, for as long as one run above: the gap
// that the machine's own scheduling gives an idle interface thread.
static void BM_EcartRepos(benchmark::State& state) {
  double pire = 0;
  for (auto _ : state) {
    QEventLoop boucle;
    QTimer::singleShot(5000, &boucle, &QEventLoop::quit);
    pire = std::max(pire, plusLongEcart(boucle, [] {}));
  }
  state.counters["ecart_max_ms"] = pire;
}
BENCHMARK(BM_EcartRepos)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// ---- The path label of this window with a 4,096-character path --------------------

static void BM_LibelleChemin4096(benchmark::State& state) {
  WinBtmod* w = WinBtmod::instance(true);
  QString chemin;
  for (int i = 0; chemin.size() < 4096; ++i) chemin += QStringLiteral("/dossier_%1 photos été").arg(i);
  chemin.truncate(4096);
  for (auto _ : state) w->StTextEcrire(chemin);
  delete w;
}
BENCHMARK(BM_LibelleChemin4096)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  arbre_bench::arbre();  // made before the first measure
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
