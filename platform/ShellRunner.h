#pragma once
// Runs one program with an argument list (never through a shell line, so no
// outside text can change what runs), waits for it and gives its exit code and
// output (standard output and error merged). The shell-runner seam wins.
// A program that cannot be started gives exit code -1 and the reason as output.

#include <QString>
#include <QStringList>

#include "platform/Seams.h"

namespace platform {
Seams::ShellResult runCommand(const QString& program, const QStringList& args);
}
