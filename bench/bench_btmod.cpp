// Batch permissions: ordering the owner and group lists of a large account
// database, against the system's sort of the same names.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>

#include "tools/btmod/ListesComptes.h"

namespace {
constexpr int kComptes = 30000;

// Names as a directory service holds them: regular accounts, system
// accounts, "_" service accounts, some repeated by a second source.
Seams::SystemAccounts comptes() {
  QRandomGenerator alea(18);
  Seams::SystemAccounts c;
  c.users.reserve(kComptes);
  for (int i = 0; i < kComptes; ++i) {
    QString nom;
    const int longueur = 4 + int(alea.bounded(9));
    for (int k = 0; k < longueur; ++k) nom += QChar(u'a' + int(alea.bounded(26)));
    const quint32 sorte = alea.bounded(10);
    qint64 uid = 1000 + i;
    if (sorte == 0) {
      nom.prepend(u'_');
      uid = alea.bounded(500);
    } else if (sorte == 1) {
      uid = alea.bounded(1000);
    } else if (sorte == 2 && i > 0) {
      nom = c.users[int(alea.bounded(i))].name;  // a repeat
    }
    c.users.append({nom, uid});
  }
  return c;
}

QByteArray lignes(const Seams::SystemAccounts& c) {
  QByteArray b;
  for (const auto& u : c.users) b += u.name.toUtf8() + '\n';
  return b;
}
}  // namespace

static void BM_CreerPopupM(benchmark::State& state) {
  const Seams::SystemAccounts c = comptes();
  for (auto _ : state) benchmark::DoNotOptimize(Btmod::CreerPopupM(c));
  state.SetItemsProcessed(state.iterations() * kComptes);
}
BENCHMARK(BM_CreerPopupM)->Unit(benchmark::kMillisecond);

// "sort" of the same names, one a line, byte order (the order of the lists).
static void BM_SortDesMemesLignes(benchmark::State& state) {
  const QByteArray entree = lignes(comptes());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  for (auto _ : state) {
    QProcess sort;
    sort.setProcessEnvironment(env);
    sort.start(QStringLiteral("sort"));
    sort.write(entree);
    sort.closeWriteChannel();
    sort.waitForFinished(-1);
    benchmark::DoNotOptimize(sort.readAllStandardOutput());
  }
  state.SetItemsProcessed(state.iterations() * kComptes);
}
BENCHMARK(BM_SortDesMemesLignes)->Unit(benchmark::kMillisecond);

// For reference: the same names sorted in memory, without the list rules.
static void BM_TriEnMemoire(benchmark::State& state) {
  QStringList noms;
  for (const auto& u : comptes().users) noms << u.name;
  for (auto _ : state) {
    QStringList copie = noms;
    std::sort(copie.begin(), copie.end());
    benchmark::DoNotOptimize(copie);
  }
  state.SetItemsProcessed(state.iterations() * kComptes);
}
BENCHMARK(BM_TriEnMemoire)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
