#pragma once
// The tree the drop benchmarks add (100 folders of 1,000 empty files, made
// once per process) and the bare walk of it they are measured against.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>

namespace arbre_bench {

constexpr int kDossiers = 100, kFichiers = 1000;
constexpr int kRangees = 1 + kDossiers * kFichiers;  // the top folder and its files

inline const QString& arbre() {
  static QTemporaryDir dir(QDir::tempPath() + "/bench-arbre-XXXXXX");
  static bool fait = false;
  if (!fait) {
    for (int d = 0; d < kDossiers; ++d) {
      const QString sous = dir.path() + QString("/dossier_%1").arg(d, 3, 10, QChar('0'));
      QDir().mkpath(sous);
      for (int f = 0; f < kFichiers; ++f) {
        QFile fi(sous + QString("/photo_%1.jpg").arg(f, 5, 10, QChar('0')));
        fi.open(QIODevice::WriteOnly);
      }
    }
    fait = true;
  }
  static const QString p = dir.path();
  return p;
}

// Seconds of a std::filesystem walk of the tree.
inline double marcheNue() {
  QElapsedTimer t;
  t.start();
  size_t n = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(arbre().toStdString())) {
    benchmark::DoNotOptimize(e.path());
    ++n;
  }
  benchmark::DoNotOptimize(n);
  return t.nsecsElapsed() / 1e9;
}

}  // namespace arbre_bench
