// The test set-up itself: every test runs offscreen on a 1920x1080 screen,
// in UTC, with a HOME and configuration folder of its own.
#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

#include "tests/support/TestSupport.h"

class TstSandbox : public QObject {
  Q_OBJECT
 private slots:
  void screenIs1920x1080() {
    QCOMPARE(QGuiApplication::platformName(), QString("offscreen"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
  }
  void homeAndConfigAreTemporary() {
    const QString sandbox = qEnvironmentVariable("BM_TEST_SANDBOX");
    QVERIFY(!sandbox.isEmpty());
    QVERIFY(QDir::homePath().startsWith(sandbox));
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(sandbox));
  }
  void timeZoneIsUtc() {
    QCOMPARE(QDateTime::fromSecsSinceEpoch(0).toString("yyyy-MM-dd HH:mm"), QString("1970-01-01 00:00"));
  }
};

QTEST_MAIN(TstSandbox)
#include "tst_sandbox.moc"
