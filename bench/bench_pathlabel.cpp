// Path-label layout of a 4,096-character path, in the label's real font:
// the shared layout (each character measured once, each line checked once)
// against the plain reading of the rule (the line's prefix measured again for
// every character placed).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>

#include "util/PathLabelLayout.h"
#include "widgets/PathLabel.h"

namespace {

QString chemin4096() {
  QString c;
  while (c.size() < 4096) c += "/Users/Documents/Photos de vacances 2023/Été à Ljubljana/";
  c.truncate(4096);
  return c;
}

QLabel& label() {
  static QLabel* l = [] {
    auto* l = new QLabel;
    QFont f = l->font();
    f.setPointSize(12);
    l->setFont(f);
    l->resize(457, 40);
    LibelleChemin::preparer(*l);
    return l;
  }();
  return *l;
}

// The rule read literally: for each character placed, the line's prefix so
// far is measured whole.
QStringList naif(const QString& texte, int utile, const QFontMetricsF& fm) {
  QStringList lignes;
  QString reste = texte;
  qsizetype i = 1;
  while (!reste.isEmpty()) {
    if (fm.horizontalAdvance(reste.left(i + 1)) > utile) {
      lignes << reste.left(i);
      reste.remove(0, i);
      i = 1;
    } else if (++i >= reste.size()) {
      lignes << reste;
      reste.clear();
    }
  }
  return lignes;
}

}  // namespace

static void BM_MiseEnPage_Police(benchmark::State& state) {
  const QString c = chemin4096();
  for (auto _ : state) {
    // A new measure each time, as each write of the label makes one.
    benchmark::DoNotOptimize(MiseEnPageChemin::mettreEnPage(c, 452, 12, LibelleChemin::mesure(label())));
  }
}
BENCHMARK(BM_MiseEnPage_Police)->Unit(benchmark::kMicrosecond);

static void BM_EcrireLabel(benchmark::State& state) {
  const QString c = chemin4096();
  EtatLibelleChemin etat;
  for (auto _ : state) LibelleChemin::ecrire(label(), etat, c);
}
BENCHMARK(BM_EcrireLabel)->Unit(benchmark::kMicrosecond);

static void BM_MiseEnPage_PrefixeParCaractere(benchmark::State& state) {
  const QString c = chemin4096();
  QFont f = label().font();
  f.setPointSize(9);
  const QFontMetricsF fm(f, &label());
  for (auto _ : state) benchmark::DoNotOptimize(naif(c, 452, fm));
}
BENCHMARK(BM_MiseEnPage_PrefixeParCaractere)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
