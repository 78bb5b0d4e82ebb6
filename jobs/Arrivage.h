#pragma once
// Results a worker hands over while it still runs: it deposits them in
// batches, and the owner's thread takes what has come so far, in order, to
// work on it at the same time (Tranches::elementsAVenir).

#include <mutex>
#include <utility>
#include <vector>

template <class T>
class Arrivage {
 public:
  // Worker: moves `lot` in after what is already waiting, and empties it.
  void deposer(std::vector<T>& lot) {
    std::lock_guard lk(m_);
    deplacer(lot, attente_);
  }
  // Owner: moves what has come to the end of `dest`.
  void prendre(std::vector<T>& dest) {
    std::lock_guard lk(m_);
    deplacer(attente_, dest);
  }

 private:
  // Into an empty vector by a swap: no element moved, and the emptied side keeps a buffer.
  static void deplacer(std::vector<T>& de, std::vector<T>& vers) {
    if (vers.empty()) {
      vers.swap(de);
    } else {
      vers.insert(vers.end(), std::make_move_iterator(de.begin()), std::make_move_iterator(de.end()));
    }
    de.clear();
  }

  std::mutex m_;
  std::vector<T> attente_;
};
