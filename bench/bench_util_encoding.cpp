// Encoding repair and display paths on large inputs.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "util/EncodingRepair.h"
#include "util/ItemPaths.h"

namespace {
// Builds a buffer of at least `size` bytes by repeating one chunk that ends in byte 0xFF, which is
// never valid UTF-8; the last chunk may run past `size`.
QByteArray damaged(qsizetype size) {
  QByteArray b;
  b.reserve(size);
  const QByteArray chunk = QByteArray("Préférences :@: valeur ") + char(0xFF);
  while (b.size() < size) b += chunk;
  return b;
}
}  // namespace

// Times NettoiBadEncod on 1 KiB and 1 MiB inputs; the bytes processed are the input size per
// iteration, so the report shows throughput.
static void BM_NettoiBadEncod(benchmark::State& state) {
  const QByteArray input = damaged(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Fncts::NettoiBadEncod(input));
  state.SetBytesProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_NettoiBadEncod)->Arg(1 << 10)->Arg(1 << 20);

static void BM_EncodageValide(benchmark::State& state) {
  // The input is repaired once before the loop, so only EncodageValide is timed.
  const QByteArray input = Fncts::NettoiBadEncod(damaged(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Fncts::EncodageValide(input));
  state.SetBytesProcessed(state.iterations() * input.size());
}
BENCHMARK(BM_EncodageValide)->Arg(1 << 20);

static void BM_AbsPathRoundTrip(benchmark::State& state) {
  // The directory exists for the run, but the a/b/c/file.txt path below it is never created.
  QTemporaryDir dir;
  const QString item = dir.path() + "/a/b/c/file.txt";
  for (auto _ : state)
    benchmark::DoNotOptimize(Fncts::GetFitemAbsPath(Fncts::AbsPath_f(item, true), false));
}
BENCHMARK(BM_AbsPathRoundTrip);

// The application object is built before any benchmark runs, so the timed Qt calls run with one
// present.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
