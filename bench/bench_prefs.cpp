// Reading and writing the preferences file in memory.
#include "prefs/PrefsFichier.h"

#include <benchmark/benchmark.h>

namespace {

// The live values' shape: the three tool windows, whose keys are read and written.
PrefsDonnees outils() {
  PrefsDonnees d;
  // Each tool window is appended with its name alone, so the read benchmarks have entries for the
  // window keys to land in.
  for (const char* nom : {"WinClDoss", "WinAlDoss", "WinBtmod"}) d.outils.append({QLatin1String(nom)});
  return d;
}

PrefsDonnees etat() {
  PrefsDonnees d = outils();
  d.dateDuJour = QDateTime(QDate(2026, 12, 12), QTime(8, 0));
  for (int i = 0; i < 85; ++i) {
    d.tabExt << QStringLiteral(".e%1").arg(i);
    // Zero-padded to three digits: i = 7 gives "T007".
    d.tabType << QStringLiteral("T%1").arg(i, 3, 10, QChar(u'0'));
    d.tabCreat << QStringLiteral("****");
  }
  return d;
}

void BM_Ecrire(benchmark::State& st) {
  const PrefsDonnees d = etat();
  for (auto _ : st) benchmark::DoNotOptimize(PrefsFichier::texte(d));
}
BENCHMARK(BM_Ecrire);

void BM_Lire77(benchmark::State& st) {
  // The text is built once, outside the loop, so only splitting into lines and applying them is
  // timed.
  const QByteArray contenu = PrefsFichier::texte(etat());
  for (auto _ : st) {
    // A fresh data set each round, since appliquer writes into it.
    PrefsDonnees d = outils();
    PrefsResultat r;
    PrefsFichier::appliquer(PrefsFichier::lignes(contenu), d, PrefsContexte(), r);
    benchmark::DoNotOptimize(d.volume);
  }
}
BENCHMARK(BM_Lire77);

void BM_Lire100000Lignes(benchmark::State& st) {
  // 50,000 copies of two lines, one ending in CRLF and one in LF, give 100,000 lines.
  const QByteArray contenu = QByteArray("Casse Nom :@: 2\r\nInconnue :@: x\n").repeated(50000);
  for (auto _ : st) {
    PrefsDonnees d = outils();
    PrefsResultat r;
    PrefsFichier::appliquer(PrefsFichier::lignes(contenu), d, PrefsContexte(), r);
    benchmark::DoNotOptimize(d.fen.casseNom);
  }
}
BENCHMARK(BM_Lire100000Lignes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
