// The test seams take effect in the platform consumers, and the consumers work
// without them (silence without an audio device, no shell for commands).
#include <QApplication>
#include <QThread>

#include "platform/Beep.h"
#include "platform/KeyState.h"
#include "platform/Reveal.h"
#include "platform/Seams.h"
#include "platform/ShellRunner.h"
#include "platform/Sound.h"
#include "platform/SpecialFolders.h"
#include "platform/TickClock.h"
#include "platform/UrlOpener.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;

class TstPlatformSeams : public QObject {
  Q_OBJECT
 private slots:
  // Every seam installed by a test is undone here, so none leaks into the next test.
  void cleanup() { Seams::resetAll(); }

  void tickClockSeamWins() {
    const qint64 a = platform::ticks();
    const qint64 b = platform::ticks();
    QVERIFY(b >= a);
    qint64 fake = 1000;
    // The lambda reads fake by reference, so later changes show up: 1000 first, then 1012 after
    // adding 12.
    Seams::setTickSource([&fake] { return fake; });
    QCOMPARE(platform::ticks(), 1000);
    fake += 12;
    QCOMPARE(platform::ticks(), 1012);
    Seams::resetAll();
    // Compared with b, read from the real clock before the seam, so the real clock is back and has
    // not gone backwards.
    QVERIFY(platform::ticks() >= b);
  }

  void keyStateSeamWins() {
    // Flags combine: Alt and Shift read as down, Control as up.
    Seams::setKeyState(Qt::AltModifier | Qt::ShiftModifier);
    QVERIFY(platform::altKeyDown());
    QVERIFY(platform::shiftKeyDown());
    QVERIFY(!platform::controlKeyDown());
    Seams::setKeyState(Qt::ControlModifier);
    // A second call replaces the earlier flags instead of adding to them.
    QCOMPARE(platform::keyState(), Qt::KeyboardModifiers(Qt::ControlModifier));
  }

  void beepIsCountedBySink() {
    Seams::installSoundSink();
    platform::beep();
    platform::beep();
    QCOMPARE(Seams::soundSink()->beeps, 2);
  }

  void beepFromAWorkerSoundsOnTheInterfaceThread() {
    Seams::installSoundSink();
    QThread* worker = QThread::create([] { platform::beep(); });
    worker->start();
    worker->wait();
    // Waited on first, since a QThread must not be destroyed while it is still running.
    delete worker;
    // QTRY processes events while polling, so a beep delivered later on the interface thread can
    // still be counted.
    QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 1, TestSupport::kAttenteMs);
  }

  // With no sink installed, the test passes as long as the call returns.
  void beepWithoutSinkDoesNotFail() { platform::beep(); }

  void soundsAreRecordedWithTheirVolume() {
    Seams::installSoundSink();
    platform::Sound::setCommonVolume(40);
    QVERIFY(platform::Sound::named("Bip")->play());
    // 250 is out of range; commonVolume reads back 100, and that is the volume recorded for the
    // next sound.
    platform::Sound::setCommonVolume(250);
    QCOMPARE(platform::Sound::commonVolume(), 100);
    QVERIFY(platform::Sound::named("Zoum")->play());
    QCOMPARE(Seams::soundSink()->sounds, (QStringList{"Bip", "Zoum"}));
    QCOMPARE(Seams::soundSink()->volumes, (QList<int>{40, 100}));
    // With the sink installed, play records the sound without leaving it playing.
    QVERIFY(!platform::Sound::named("Bip")->isPlaying());
  }

  void soundNames() {
    for (const char* name : {"Bip", "Bop", "Whit", "Zoum"}) {
      QVERIFY(platform::Sound::named(name));
      QCOMPARE(platform::Sound::named(name)->name(), QString(name));
      QVERIFY(platform::Sound::filePath(name).endsWith(QString("/resources/") + name + ".wav"));
    }
    // The same name gives the same pointer; lookup is case-sensitive, so "bip" and the unknown
    // "Bap" both give null.
    QCOMPARE(platform::Sound::named("Bip"), platform::Sound::named("Bip"));
    QVERIFY(!platform::Sound::named("Bap"));
    QVERIFY(!platform::Sound::named("bip"));
  }

  void soundWithoutDeviceIsSilence() {
    // No audio device in the test run: playing and copying must not fail loudly.
    platform::Sound* bop = platform::Sound::named("Bop");
    bop->play();
    std::unique_ptr<platform::Sound> copy(bop->clone());
    QVERIFY(copy);
    QCOMPARE(copy->parent(), bop);  // it ends with the shared sound at the latest
    QCOMPARE(copy->name(), QString("Bop"));
    copy->play();
  }

  void urlRecorderWins() {
    Seams::installUrlRecorder();
    // The recorder keeps the URL instead of opening it, and openUrl still reports success.
    QVERIFY(platform::openUrl(QUrl("https://example.invalid/page")));
    QCOMPARE(*Seams::openedUrls(), QList<QUrl>{QUrl("https://example.invalid/page")});
  }

  void revealFallsBackToTheParentFolder() {
    // The test run has no session bus: no file manager answers.
    TempTree t;
    const QString f = t.makeFile("dir with space/it's.txt");
    Seams::installUrlRecorder();
    QVERIFY(platform::revealInFileManager(f));
    QCOMPARE(Seams::openedUrls()->size(), 1);
    QCOMPARE(Seams::openedUrls()->first(), QUrl::fromLocalFile(t.path("dir with space")));
    // The root has no parent, so the root itself is the folder expected to open.
    QVERIFY(platform::revealInFileManager("/"));
    QCOMPARE(Seams::openedUrls()->last(), QUrl::fromLocalFile("/"));
  }

  void shellRunnerSeamWins() {
    QString seenProgram;
    QStringList seenArgs;
    // The lambda captures by reference to record what it was handed; its result gives exit code 7
    // and output "scripted".
    Seams::setShellRunner([&](const QString& program, const QStringList& args) {
      seenProgram = program;
      seenArgs = args;
      return Seams::ShellResult{7, "scripted"};
    });
    const Seams::ShellResult r = platform::runCommand("chmod", {"u+w", "/some/file"});
    QCOMPARE(r.exitCode, 7);
    QCOMPARE(r.output, QString("scripted"));
    QCOMPARE(seenProgram, QString("chmod"));
    QCOMPARE(seenArgs, (QStringList{"u+w", "/some/file"}));
  }

  void commandsRunWithoutAShell() {
    // Arguments reach the program as they are: nothing is expanded or split.
    const Seams::ShellResult r = platform::runCommand("printf", {"%s|", "a b", "$(echo x)", "'q'", "-n", "*"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.output, QString("a b|$(echo x)|'q'|-n|*|"));
    QCOMPARE(platform::runCommand("false", {}).exitCode, 1);
    // A program that cannot be started gives -1, apart from the 1 that false returns.
    QCOMPARE(platform::runCommand("/nonexistent/program", {}).exitCode, -1);
  }

  void specialFoldersAreTheUsers() {
    // The test environment is expected to set this; documents must lie inside it, while home and
    // app data come straight from HOME and XDG_CONFIG_HOME.
    const QString sandbox = qEnvironmentVariable("BM_TEST_SANDBOX");
    QCOMPARE(platform::homeFolder(), qEnvironmentVariable("HOME"));
    QCOMPARE(platform::appDataFolder(), qEnvironmentVariable("XDG_CONFIG_HOME"));
    QCOMPARE(platform::preferencesFolder(), platform::appDataFolder());
    QVERIFY(platform::documentsFolder().startsWith(sandbox));
    QCOMPARE(platform::executableFolder(), QCoreApplication::applicationDirPath());
  }
};

QTEST_MAIN(TstPlatformSeams)
#include "tst_platform_seams.moc"
