// The programs started through the shell runner: they end with the program,
// however it ends (a parent killed while a program runs, started from a
// worker thread as the permissions run starts them), and they get the one
// descriptor handed to them and no other of ours.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cstring>
#include <thread>

#include "platform/ShellRunner.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {
constexpr char kRole[] = "--parent-of-a-long-program";

// The parent's role: a long program through the runner, from a thread of its
// own, its pid written to `fichier` once it runs.
int parentDUnProgramme(const char* fichier) {
  std::thread travail([fichier] {
    platform::runCommand(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 300"), QString::fromLocal8Bit(fichier)});
  });
  travail.join();
  return 0;
}
}  // namespace

class TstPlatformRunner : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { Seams::resetAll(); }

  void leProgrammeFinitAvecNous() {
    // Orphans come back to us, so that we can wait for the program.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TestSupport::TempTree t;
    const QByteArray fichier = QFile::encodeName(t.path("pid"));
    const QByteArray soi = QFile::encodeName(QCoreApplication::applicationFilePath());
    char* argv[] = {const_cast<char*>(soi.constData()), const_cast<char*>(kRole), const_cast<char*>(fichier.constData()),
                    nullptr};
    pid_t parent = 0;
    QCOMPARE(::posix_spawn(&parent, soi.constData(), nullptr, nullptr, argv, environ), 0);
    QTRY_VERIFY_WITH_TIMEOUT(TestSupport::readFile(t.path("pid")).endsWith('\n'), TestSupport::kAttenteMs);
    const pid_t programme = pid_t(TestSupport::readFile(t.path("pid")).trimmed().toInt());
    QVERIFY(programme > 0);

    QCOMPARE(::kill(parent, SIGKILL), 0);
    int etat = 0;
    QCOMPARE(::waitpid(parent, &etat, 0), parent);
    // Its death has signalled the program; wait for the program to be gone.
    pid_t fin = 0;
    const QDeadlineTimer limite(TestSupport::kAttenteMs);
    while ((fin = ::waitpid(programme, &etat, WNOHANG)) == 0 && !limite.hasExpired()) QThread::msleep(10);
    if (fin != programme) {
      ::kill(programme, SIGKILL);
      ::waitpid(programme, nullptr, 0);
      QFAIL("the program outlived the process that started it");
    }
    QVERIFY(WIFSIGNALED(etat));
    QCOMPARE(WTERMSIG(etat), SIGKILL);
  }

  // The descriptor handed over is open in the program under its number;
  // another of ours, close-on-exec, is not.
  void seulLeDescripteurDonne() {
    TestSupport::TempTree t;
    const QString donne = t.makeFile("donne", "x");
    const int fd = ::open(QFile::encodeName(donne).constData(), O_PATH | O_CLOEXEC);
    const int autre = ::open(QFile::encodeName(t.makeFile("autre", "y")).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0 && autre >= 0);
    const QString script = QStringLiteral("readlink /proc/$$/fd/%1; readlink /proc/$$/fd/%2 || echo absent").arg(fd).arg(autre);
    const Seams::ShellResult r = platform::runCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, fd);
    const Seams::ShellResult sans = platform::runCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    ::close(fd);
    ::close(autre);
    QCOMPARE(r.output, donne + QStringLiteral("\nabsent\n"));
    QCOMPARE(sans.output, QStringLiteral("absent\n"));
    // Still close-on-exec here: the next program started does not get it.
    QCOMPARE(sans.exitCode, 0);
  }
};

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kRole) == 0) {
    QCoreApplication app(argc, argv);
    return parentDUnProgramme(argv[2]);
  }
  QCoreApplication app(argc, argv);
  TstPlatformRunner test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_platform_runner.moc"
