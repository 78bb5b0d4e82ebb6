#include "platform/ShellRunner.h"

#include <QProcess>

namespace platform {
Seams::ShellResult runCommand(const QString& program, const QStringList& args) {
  if (const auto& runner = Seams::shellRunner()) return runner(program, args);
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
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
