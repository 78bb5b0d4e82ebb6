#include "platform/SignauxArret.h"

#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <iterator>
#include <unistd.h>
#include <utility>

#include "platform/TemoinTest.h"

namespace platform {

namespace {
constexpr int kSignaux[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe outlives the watcher: a signal may come at any moment of the process.
int gTube[2] = {-1, -1};
QPointer<SignauxArret> gSignaux;
// The signals taken here: one ignored at launch (nohup's SIGHUP, SIGINT in a
// shell's background job) stays ignored, as whoever started us asked.
bool gPris[std::size(kSignaux)] = {};

extern "C" void surSignal(int signal) {
  // Async-signal-safe: one write, errno left as it was. A full pipe already
  // holds enough to wake the reader.
  const int avant = errno;
  const unsigned char octet = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(gTube[1], &octet, 1);
  errno = avant;
}
}  // namespace

SignauxArret* SignauxArret::installer(QObject* parent) {
  if (gSignaux) return gSignaux;
  if (gTube[0] < 0 && ::pipe2(gTube, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
  gSignaux = new SignauxArret(parent);
  struct sigaction sa {};
  sa.sa_handler = &surSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignaux); ++i) {
    struct sigaction avant {};
    if (::sigaction(kSignaux[i], nullptr, &avant) != 0 || avant.sa_handler == SIG_IGN) continue;
    gPris[i] = ::sigaction(kSignaux[i], &sa, nullptr) == 0;
  }
  return gSignaux;
}

bool SignauxArret::enAttente() {
  if (gTube[0] < 0) return false;
  pollfd p{gTube[0], POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

SignauxArret::SignauxArret(QObject* parent) : QObject(parent) {
  notifier_ = new QSocketNotifier(gTube[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SignauxArret::lire);
}

SignauxArret::~SignauxArret() {
  // Nobody hands the signals to a loop any more: they end the process again.
  for (size_t i = 0; i < std::size(kSignaux); ++i)
    if (std::exchange(gPris[i], false)) ::signal(kSignaux[i], SIG_DFL);
}

void SignauxArret::lire() {
  unsigned char octets[64];
  ssize_t n;
  while ((n = ::read(gTube[0], octets, sizeof octets)) > 0)
    for (ssize_t i = 0; i < n; ++i) {
      TemoinTest::dire("signal", octets[i]);
      emit arrive(octets[i]);
    }
}

}  // namespace platform
