#pragma once
// Runs one program with an argument list (never through a shell line, so no
// outside text can change what runs), waits for it and gives its exit code and
// output (standard output and error merged). The shell-runner seam wins.
// A program that cannot be started gives exit code -1 and the reason as output.
//
// The program ends with ours: it is killed when this process dies, however it
// dies (PR_SET_PDEATHSIG). The signal follows the thread that started it, so
// the call waits for the program on the thread that started it.

#include <QString>
#include <QStringList>

#include "platform/Seams.h"

namespace platform {
// `handedFd`, when not -1, is open in the program under the same number (a
// held item that the program reaches as /proc/self/fd/N); no other
// descriptor of ours is handed over to it.
Seams::ShellResult runCommand(const QString& program, const QStringList& args, int handedFd = -1);
}
