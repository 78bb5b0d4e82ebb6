// Reveal in the file manager over D-Bus, against a private session bus with
// a stand-in file manager; without an answer, the parent folder is opened.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>

#include "platform/NameCodec.h"
#include "platform/Reveal.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;

namespace {
// Set by main only when a private dbus-daemon started and printed its address; while it stays
// null, initTestCase skips every test in the class.
QProcess* busDaemon = nullptr;

// The D-Bus face of a file manager: records what it is asked to show.
class FakeFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
 public:
  // URIs accumulate over calls; cleanup clears them so that each test sees only what it asked for
  // itself.
  QStringList shown;
 public slots:
  // Exported only because it is Q_SCRIPTABLE and the object is registered with
  // ExportScriptableSlots; the second argument is ignored.
  Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};
}  // namespace

class TstPlatformReveal : public QObject {
  Q_OBJECT
  FakeFileManager manager;

 private slots:
  void initTestCase() {
    if (!busDaemon) QSKIP("no dbus-daemon to start a private session bus");
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    // The object stays exported for the whole run, so whether a file manager answers depends only
    // on whether a test owns the service name.
    QVERIFY(bus.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportScriptableSlots));
  }
  void cleanup() {
    Seams::resetAll();
    manager.shown.clear();
    // Releasing the name leaves the object exported but unowned, so a later test that does not
    // register the name sees no file manager.
    QDBusConnection::sessionBus().unregisterService("org.freedesktop.FileManager1");
  }

  void fileManagerShowsTheItem() {
    QVERIFY(QDBusConnection::sessionBus().registerService("org.freedesktop.FileManager1"));
    TempTree t;
    // The apostrophe, space, '#' and '%' must survive the trip into a file URI and back through
    // QUrl::toLocalFile.
    const QString f = t.makeFile("dir/it's a #file%.txt");
    Seams::installUrlRecorder();
    QVERIFY(platform::revealInFileManager(f));
    QCOMPARE(manager.shown.size(), 1);
    QCOMPARE(QUrl(manager.shown.first()).toLocalFile(), f);
    // When the file manager answers, the parent folder is not opened as well.
    QVERIFY(Seams::openedUrls()->isEmpty());
  }

  void nameThatIsNotUtf8KeepsItsBytes() {
    QVERIFY(QDBusConnection::sessionBus().registerService("org.freedesktop.FileManager1"));
    // No file is created here; the expected URI carries the raw byte percent-encoded as %E9, not
    // as a UTF-8 sequence.
    const QString path = "/tmp/" + platform::decodeName("caf\xe9");
    QVERIFY(platform::revealInFileManager(path));
    QCOMPARE(manager.shown, QStringList{"file:///tmp/caf%E9"});
  }

  void withoutAFileManagerTheParentFolderOpens() {
    TempTree t;
    const QString f = t.makeFile("dir/f.txt");
    Seams::installUrlRecorder();
    QVERIFY(platform::revealInFileManager(f));
    QVERIFY(manager.shown.isEmpty());
    // The folder holding the file is opened, not the file itself.
    QCOMPARE(*Seams::openedUrls(), QList<QUrl>{QUrl::fromLocalFile(t.path("dir"))});
  }
};

int main(int argc, char** argv) {
  // The private bus must be in place before anything connects to a session bus.
  QProcess daemon;
  const QString exe = QStandardPaths::findExecutable("dbus-daemon");
  if (!exe.isEmpty()) {
    daemon.start(exe, {"--session", "--nofork", "--print-address=1"});
    if (daemon.waitForStarted(TestSupport::kAttenteMs) && daemon.waitForReadyRead(TestSupport::kAttenteMs)) {
      const QByteArray address = daemon.readLine().trimmed();
      if (!address.isEmpty()) {
        // Set before QApplication exists, so the first sessionBus() call connects to the private
        // daemon.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        busDaemon = &daemon;
      }
    }
  }
  int rc;
  {
    // Scoped so that the application and the test object are destroyed before the daemon is
    // stopped.
    QApplication app(argc, argv);
    TstPlatformReveal test;
    rc = QTest::qExec(&test, argc, argv);
  }
  if (daemon.state() != QProcess::NotRunning) {
    daemon.terminate();
    daemon.waitForFinished(5000);
  }
  return rc;
}

#include "tst_platform_reveal.moc"
