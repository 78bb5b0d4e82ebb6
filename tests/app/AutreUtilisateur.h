#pragma once
// A process of another user ("nobody") for the tests of the single-instance
// socket: it listens where another user could, or connects to us. It needs
// root to change user; the child makes system calls only (it is forked from a
// process with threads).

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <algorithm>

#include "tests/support/TestSupport.h"

class AutreUtilisateur {
 public:
  static constexpr uid_t Uid = 65534;

  static bool possible() { return ::geteuid() == 0; }

  ~AutreUtilisateur() { finir(); }

  // Makes each folder of `dossiers` (0755, as that user), then listens at each
  // path of `chemins` and counts the bytes its connections send until finir().
  bool ecouter(const QList<QByteArray>& chemins, const QList<QByteArray>& dossiers = {}) {
    return lancer([&] {
      for (const QByteArray& d : dossiers)
        if (::mkdir(d.constData(), 0755) != 0) return false;
      for (const QByteArray& c : chemins) {
        const int s = ecouteur(c);
        if (s < 0 || nbEcoutes_ == MaxEcoutes) return false;
        ecoutes_[nbEcoutes_++] = s;
      }
      return true;
    });
  }

  // Connects to `chemin` and sends `donnees`; true when the connection was made.
  bool envoyer(const QByteArray& chemin, const QByteArray& donnees) {
    return lancer([&] {
      const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const sockaddr_un a = adresse(chemin);
      if (s < 0 || ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return false;
      for (qsizetype fait = 0; fait < donnees.size();) {
        const ssize_t n = ::send(s, donnees.constData() + fait, size_t(donnees.size() - fait), MSG_NOSIGNAL);
        if (n <= 0) break;
        fait += n;
      }
      ::close(s);
      return true;
    });
  }

  // Ends the process; the bytes it received (-1 when it failed).
  qint64 finir() {
    if (pid_ <= 0) return -1;
    ::close(ordre_);
    qint64 total = -1;
    if (::read(compte_, &total, sizeof total) != sizeof total) total = -1;
    ::close(compte_);
    int statut = 0;
    ::waitpid(pid_, &statut, 0);
    pid_ = -1;
    return total;
  }

 private:
  static sockaddr_un adresse(const QByteArray& chemin) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, chemin.constData(), std::min(size_t(chemin.size()), sizeof a.sun_path - 1));
    return a;
  }
  static int ecouteur(const QByteArray& chemin) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = adresse(chemin);
    if (s < 0 || ::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 8) != 0)
      return -1;
    ::chmod(chemin.constData(), 0777);  // anyone may connect: the owner is what counts
    return s;
  }

  // Forks; the child becomes "nobody", runs `preparer`, says whether it went
  // well, then counts what arrives until the parent closes its end. The child
  // allocates nothing: another thread may have held the allocator at the fork.
  template <class F>
  bool lancer(F preparer) {
    int ordre[2], compte[2];
    if (::pipe(ordre) != 0 || ::pipe(compte) != 0) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::close(ordre[1]);
      ::close(compte[0]);
      const char ok = ::setgroups(0, nullptr) == 0 && ::setgid(Uid) == 0 && ::setuid(Uid) == 0 && preparer();
      (void)!::write(compte[1], &ok, 1);
      ::_exit(compter(ordre[0], compte[1]));
    }
    ::close(ordre[0]);
    ::close(compte[1]);
    ordre_ = ordre[1];
    compte_ = compte[0];
    char ok = 0;
    return ::read(compte_, &ok, 1) == 1 && ok;
  }

  // Child: accepts and reads until `fin` closes, then writes the total to `rapport`.
  int compter(int fin, int rapport) {
    constexpr int Max = 32;
    int connexions[Max];
    int nbConnexions = 0;
    qint64 total = 0;
    for (;;) {
      pollfd p[2 * Max + 1];
      int n = 0;
      for (int i = 0; i < nbEcoutes_; ++i) p[n++] = {ecoutes_[i], POLLIN, 0};
      for (int i = 0; i < nbConnexions; ++i) p[n++] = {connexions[i], POLLIN, 0};
      p[n++] = {fin, POLLIN, 0};
      if (::poll(p, nfds_t(n), TestSupport::kAttenteMs) <= 0 || p[n - 1].revents) break;
      for (int i = 0; i < n - 1; ++i) {
        if (!p[i].revents) continue;
        if (i < nbEcoutes_) {
          const int c = ::accept(p[i].fd, nullptr, nullptr);
          if (c >= 0 && nbConnexions < Max) connexions[nbConnexions++] = c;
          continue;
        }
        char tampon[4096];
        const ssize_t lu = ::read(p[i].fd, tampon, sizeof tampon);
        if (lu > 0) {
          total += lu;
        } else {  // the end of that connection
          ::close(p[i].fd);
          for (int k = 0; k < nbConnexions; ++k)
            if (connexions[k] == p[i].fd) connexions[k] = connexions[--nbConnexions];
        }
      }
    }
    return ::write(rapport, &total, sizeof total) == sizeof total ? 0 : 1;
  }

  static constexpr int MaxEcoutes = 8;
  int ecoutes_[MaxEcoutes] = {};
  int nbEcoutes_ = 0;
  pid_t pid_ = -1;
  int ordre_ = -1;
  int compte_ = -1;
};
