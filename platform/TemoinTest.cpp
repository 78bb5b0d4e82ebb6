/*
 * Speaks to a test over one inherited socket, held in gFd. installer sets gFd once. dire holds a
 * mutex through its write and its blocking one-byte read, so lines from several threads never
 * interleave. A failed send or read sets gFd to -1, which silences every later call.
 */
#include "platform/TemoinTest.h"

#include <QByteArray>
#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::TemoinTest {

namespace {
int gFd = -1;
std::mutex gMutex;
}  // namespace

int socketHerite(const char* variable) {
  bool ok = false;
  const int fd = qEnvironmentVariableIntValue(variable, &ok);
  qunsetenv(variable);
  struct stat st {};
  // The variable is unset before the checks, so even a refused value is gone; fd below 3 excludes
  // the standard streams.
  if (!ok || fd < 3 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return -1;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

void installer() { gFd = socketHerite("BM_TEST_TEMOIN_FD"); }

void dire(const char* mot, int nombre) {
  const std::lock_guard verrou(gMutex);
  if (gFd < 0) return;
  QByteArray ligne(mot);
  // dire("pret") writes "pret\n"; dire("signal", 15) writes "signal 15\n".
  if (nombre >= 0) ligne += ' ' + QByteArray::number(nombre);
  ligne += '\n';
  for (qsizetype fait = 0; fait < ligne.size();) {
    // A test gone never ends the program by SIGPIPE.
    const ssize_t n = ::send(gFd, ligne.constData() + fait, size_t(ligne.size() - fait), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      gFd = -1;
      return;
    }
    fait += n;
  }
  char reponse;
  ssize_t n;
  while ((n = ::read(gFd, &reponse, 1)) < 0 && errno == EINTR) {
  }
  // n of 0 means the test closed its end.
  if (n != 1) gFd = -1;  // the test has gone: nothing more is said
}

}  // namespace platform::TemoinTest
