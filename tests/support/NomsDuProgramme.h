#pragma once
// The program's own names in a test's folder: those a command left there,
// and the process number of a run that is over, for the names of a dead run
// a test makes by hand.

#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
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
