#pragma once
// The process id of a run that has ended (a child that exited at once): the
// names it would have made are a dead run's, and nothing runs under it now.

#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>

namespace TestSupport {

inline QByteArray pidFini() {
  const pid_t p = ::fork();
  if (p == 0) ::_exit(0);
  ::waitpid(p, nullptr, 0);
  return QByteArray::number(p);
}

}  // namespace TestSupport
