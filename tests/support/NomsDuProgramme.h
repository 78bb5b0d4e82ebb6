#pragma once
// The program's own names in a test's folder: those a command left there,
// and the process number of a run that is over, for the names of a dead run
// a test makes by hand.

#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "tests/support/TestSupport.h"

namespace TestSupport {

// The number of a child process that has ended: names carrying it are a
// dead run's.
inline QByteArray pidFini() {
  const pid_t p = ::fork();
  if (p == 0) ::_exit(0);
  if (p < 0 || ::waitpid(p, nullptr, 0) != p) qFatal("no child process to end");
  return QByteArray::number(p);
}

// Another program running under a number of its own (a `sleep`), until the
// test ends: names carrying that number are not this run's, and not a dead
// run's by the process table alone.
class AutreProgramme {
 public:
  AutreProgramme() { p_.start("sleep", {"600"}); }
  ~AutreProgramme() {
    p_.kill();
    p_.waitForFinished();
  }
  AutreProgramme(const AutreProgramme&) = delete;
  AutreProgramme& operator=(const AutreProgramme&) = delete;
  bool demarre() { return p_.waitForStarted(); }
  pid_t pid() const { return pid_t(p_.processId()); }

 private:
  QProcess p_;
};

// The digits that end a name of the program's own (its run's and its random
// ones, 21 base-36 characters), drawn from `n`: a dead run's names a test
// makes by hand, in the exact shape the program makes.
inline QByteArray chiffresDeNom(quint64 n) {
  const QByteArray d = QByteArray::number(n, 36);
  return QByteArray(21 - d.size(), '0') + d;
}
// A dead run's bare name of `genre` (".bm-<genre>-<pid>-<digits>").
inline QByteArray nomMort(const QByteArray& genre, const QByteArray& pid, quint64 n = 0) {
  return ".bm-" + genre + '-' + pid + '-' + chiffresDeNom(n);
}
// The same beside the user's name `nom` ("<nom>.bm-<genre>-…").
inline QByteArray nomMortACote(const QByteArray& nom, const QByteArray& genre, const QByteArray& pid, quint64 n = 0) {
  return nom + nomMort(genre, pid, n);
}

// Every name holding ".bm-" is counted, a user's look-alike too: a test that
// expects none wants to see it.
inline bool nomDuProgramme(const QByteArray& nom) { return nom.contains(".bm-"); }

// The names of a tree's state (treeState, ArbreDisque::lire), at any depth,
// that are the program's own.
template <class Etat>
QList<QByteArray> nomsDuProgramme(const Etat& e) {
  QList<QByteArray> l;
  for (auto it = e.cbegin(); it != e.cend(); ++it)
    if (nomDuProgramme(it.key())) l << it.key();
  return l;
}

// The names of one folder that are the program's own.
inline QStringList nomsDuProgramme(const QString& dossier) {
  QStringList l;
  for (const QString& n : entryNames(dossier))
    if (nomDuProgramme(n.toUtf8())) l << n;
  return l;
}

}  // namespace TestSupport
