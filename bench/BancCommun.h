#pragma once
// What the benchmarks that compare the program with a system tool share: the
// number of rounds, the spread of the rounds' ratios, and the FUSE mounts
// they measure on.

#include <benchmark/benchmark.h>

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/Montages.h"

namespace banc {

// The rounds of a benchmark: BM_BANC_TOURS when set, else its own count.
inline int tours(int sinon) {
  const int n = qEnvironmentVariableIntValue("BM_BANC_TOURS");
  return n > 0 ? n : sinon;
}

// The median, least and greatest of the rounds' ratios, as counters `nom`_mediane, _min and _max.
inline void compterRatios(benchmark::State& state, const std::string& nom, std::vector<double> ratios) {
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  const size_t n = ratios.size();
  state.counters[nom + "_mediane"] = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  state.counters[nom + "_min"] = ratios.front();
  state.counters[nom + "_max"] = ratios.back();
}

// The FUSE file systems measured, all refusing the flags of renameat2, by a
// benchmark's argument: bindfs as a user mounts it (its default caches),
// bindfs without caches (as the tests mount it), sshfs with its defaults.
struct Montage {
  Montages::Fuse genre;
  Montages::Caches caches;
  const char* nom;
};
inline constexpr Montage kMontages[] = {
    {Montages::Fuse::Bindfs, Montages::Caches::Defaut, "bindfs"},
    {Montages::Fuse::Bindfs, Montages::Caches::Coupes, "bindfs_sans_cache"},
    {Montages::Fuse::Sshfs, Montages::Caches::Defaut, "sshfs"},
};
inline constexpr int kNbMontages = int(std::size(kMontages));

// `source` shown at `cible` through the mount `i` of kMontages; false when
// refused (the reason in Montages::raison()).
inline bool monter(int i, const QString& source, const QString& cible) {
  const Montage& m = kMontages[i];
  return Montages::fuse(m.genre, source, cible, m.caches);
}

}  // namespace banc
