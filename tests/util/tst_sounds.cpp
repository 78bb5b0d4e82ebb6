#include <QtTest>

#include "app/PlaySound.h"
#include "platform/Seams.h"
#include "platform/Sound.h"
#include "util/Sounds.h"
#include "tests/support/TestSupport.h"

using namespace Fncts;

class TstSounds : public QObject {
  Q_OBJECT
  qint64 now_ = 0;
  int lectures_ = 0;  // readings of the scripted clock

  // A wait that is armed has looked at the clock since it last changed.
  void attenteAVu() {
    const int avant = lectures_;
    QTRY_VERIFY_WITH_TIMEOUT(lectures_ > avant, TestSupport::kAttenteMs);
  }
  // Every wait armed so far has run once the clock is past it: a wait of the
  // same kind, armed after them and due at its first look, has run (they
  // look at the clock in the order they were armed).
  void attentesPassees() {
    bool vue = false;
    Pause(1, false, [&vue] { vue = true; });
    now_ += 1;
    QTRY_VERIFY_WITH_TIMEOUT(vue, TestSupport::kAttenteMs);
  }

 private slots:
  void init() {
    now_ = 1000;
    Seams::setTickSource([this] {
      ++lectures_;
      return now_;
    });
    Seams::installSoundSink();
  }
  void cleanup() { Seams::resetAll(); }

  void beepCounts_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("atOnce");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("-2") << -2 << 0;
    QTest::newRow("1") << 1 << 1;
  }
  void beepCounts() {
    QFETCH(int, n);
    QFETCH(int, atOnce);
    BeepNbT(qint16(n));
    QCOMPARE(Seams::soundSink()->beeps, atOnce);
    now_ += 100;
    attentesPassees();
    QCOMPARE(Seams::soundSink()->beeps, atOnce);
  }

  void threeBeepsTenTicksApart() {
    BeepNbT(3);
    QCOMPARE(Seams::soundSink()->beeps, 1);
    attenteAVu();
    now_ += 9;
    attenteAVu();
    QCOMPARE(Seams::soundSink()->beeps, 1);
    now_ += 1;
    QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 2, TestSupport::kAttenteMs);
    now_ += 9;
    attenteAVu();
    QCOMPARE(Seams::soundSink()->beeps, 2);
    now_ += 1;
    QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 3, TestSupport::kAttenteMs);
    now_ += 100;
    attentesPassees();
    QCOMPARE(Seams::soundSink()->beeps, 3);
  }

  void beepFromAWorkerThread() {
    QThread* worker = QThread::create([] { BeepNbT(1); });
    worker->start();
    QVERIFY(worker->wait(TestSupport::kAttenteMs));
    delete worker;
    QTRY_COMPARE_WITH_TIMEOUT(Seams::soundSink()->beeps, 1, TestSupport::kAttenteMs);
  }

  void pauseIsATimerContinuation() {
    bool done = false;
    Pause(0, false, [&] { done = true; });
    QVERIFY(done);  // 0 ticks: at once
    done = false;
    Pause(10, false, [&] { done = true; });
    QVERIFY(!done);  // returned without waiting
    now_ += 9;
    attenteAVu();
    QVERIFY(!done);
    now_ += 1;
    QTRY_VERIFY_WITH_TIMEOUT(done, TestSupport::kAttenteMs);
  }

  // Runs first for the player: its count starts at zero in this process.
  void playRateLimit() {
    for (int i = 0; i < 50; ++i) PlayT("Bip");
    QCOMPARE(Seams::soundSink()->sounds.size(), 50);
    now_ += 11;
    PlayT("Bop");
    QCOMPARE(Seams::soundSink()->sounds.size(), 50);
    now_ += 1;  // 12 ticks after the fiftieth
    PlayT("Bop");
    QCOMPARE(Seams::soundSink()->sounds.size(), 51);
    QCOMPARE(Seams::soundSink()->sounds.last(), QString("Bop"));
    PlayT("Bip");
    QCOMPARE(Seams::soundSink()->sounds.size(), 51);
    // An empty sound plays nothing but counts.
    now_ += 24;  // two periods: the count goes down by two
    PlayT("");
    PlayT("Whit");
    QCOMPARE(Seams::soundSink()->sounds.size(), 52);
    PlayT("Whit");
    QCOMPARE(Seams::soundSink()->sounds.size(), 52);
    // A quiet period: a burst plays again.
    now_ += 12 * 60;
    for (int i = 0; i < 5; ++i) PlayT("Zoum");
    QCOMPARE(Seams::soundSink()->sounds.size(), 57);
  }

  void playContinuationRuns() {
    now_ += 100000;
    bool done = false;
    PlayT("Zoum", true, [&] { done = true; });
    QVERIFY(done);
    done = false;
    PlayT("Unknown", true, [&] { done = true; });
    QVERIFY(done);
  }

  // No audio output: a sound cannot play, and what waits for its end goes
  // on before PlayT returns, for a sound already playing too.
  void sansSortieAudio() {
    now_ += 100000;
    Seams::soundSink()->sansSortie = true;
    QVERIFY(!platform::Sound::outputAvailable());
    for (const char* son : {"Bop", "Bop", "Zoum"}) {
      bool fini = false;
      PlayT(son, true, [&] { fini = true; });
      QVERIFY2(fini, son);
      now_ += 200;
    }
    QVERIFY(Seams::soundSink()->sounds.isEmpty());
    BeepNbT(1);
    QCOMPARE(Seams::soundSink()->beeps, 1);  // the beep is not a sound file
  }

  // The same through the real sounds on a machine without an audio device
  // (the tests' sandbox reaches no sound server): the effect would report
  // that it plays and never end.
  void sansPeripheriqueReel() {
    Seams::removeSoundSink();
    if (platform::Sound::outputAvailable()) QSKIP("this machine has an audio output");
    now_ += 100000;
    for (const char* son : {"Bop", "Bop", "Whit"}) {
      bool fini = false;
      PlayT(son, true, [&] { fini = true; });
      QVERIFY2(fini, son);
      QVERIFY(!platform::Sound::named(son)->isPlaying());
      now_ += 200;
    }
    // A sound that starts but never reports its end is waited for no longer
    // than its own length (and a margin).
    QCOMPARE(platform::Sound::named("Bop")->durationMs(), 160);
    QCOMPARE(platform::Sound::named("Zoum")->durationMs(), 380);
  }

  void limiterAfterFailure() {
    PlayLimiter l;
    for (int i = 0; i < 50; ++i) QVERIFY(l.accepte(0));
    QVERIFY(!l.accepte(5));
    l.echec(5);  // the last accepted time moves 120 ticks later
    QVERIFY(!l.accepte(60));
    QVERIFY(!l.accepte(120));
    QVERIFY(l.accepte(132));
    QCOMPARE(l.nombre(), 50);
  }
};

QTEST_MAIN(TstSounds)
#include "tst_sounds.moc"
