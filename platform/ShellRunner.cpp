#include "platform/ShellRunner.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>
#include <csignal>

namespace platform {
Seams::ShellResult runCommand(const QString& program, const QStringList& args, int handedFd) {
  if (const auto& runner = Seams::shellRunner()) return runner(program, args);
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  const pid_t parent = ::getpid();
  // In the child, between fork and exec: only async-signal-safe calls.
  process.setChildProcessModifier([parent, handedFd] {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // We may have died before the line above: nothing would kill it then.
    if (::getppid() != parent) ::_exit(127);
    // Opened close-on-exec (no other child gets it): open in this one alone.
    if (handedFd >= 0) {
      const int flags = ::fcntl(handedFd, F_GETFD);
      if (flags < 0 || ::fcntl(handedFd, F_SETFD, flags & ~FD_CLOEXEC) != 0) ::_exit(127);
    }
  });
  process.start(program, args);
  Seams::ShellResult result;
  if (!process.waitForStarted(-1)) {
    result.exitCode = -1;
    result.output = process.errorString();
    return result;
  }
  process.closeWriteChannel();
  process.waitForFinished(-1);
  result.output = QString::fromLocal8Bit(process.readAll());
  if (process.exitStatus() != QProcess::NormalExit) {
    result.exitCode = -1;
    if (result.output.isEmpty()) result.output = process.errorString();
  } else {
    result.exitCode = process.exitCode();
  }
  return result;
}
}  // namespace platform
