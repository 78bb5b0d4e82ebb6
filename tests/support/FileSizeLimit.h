#pragma once
// A full disk without a mount: while the guard lives, no file of this process
// may grow beyond `octets` bytes. A write past the limit fails with EFBIG (the
// signal SIGXFSZ that would kill the process is ignored meanwhile), exactly
// as a write to a full disk fails. Only the soft limit is lowered, so the
// guard gives the process its old limit back when it goes.

#include <csignal>
#include <sys/resource.h>

namespace TestSupport {

class LimiteTailleFichiers {
 public:
  explicit LimiteTailleFichiers(rlim_t octets) {
    getrlimit(RLIMIT_FSIZE, &avant_);
    signalAvant_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = avant_;
    r.rlim_cur = octets;
    active_ = setrlimit(RLIMIT_FSIZE, &r) == 0;
  }
  ~LimiteTailleFichiers() {
    setrlimit(RLIMIT_FSIZE, &avant_);
    std::signal(SIGXFSZ, signalAvant_);
  }
  LimiteTailleFichiers(const LimiteTailleFichiers&) = delete;
  LimiteTailleFichiers& operator=(const LimiteTailleFichiers&) = delete;

  bool active() const { return active_; }

 private:
  rlimit avant_{};
  void (*signalAvant_)(int) = SIG_DFL;
  bool active_ = false;
};

}  // namespace TestSupport
