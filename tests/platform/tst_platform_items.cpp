// What the platform layer tells about one item, and the flags it switches.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Delete.h"
#include "platform/ItemDates.h"
#include "platform/ItemFlags.h"
#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;
using TestSupport::readFile;

namespace {
mode_t modeOf(const QString& path) {
  struct stat st;
  ::lstat(platform::encodeName(path).constData(), &st);
  return st.st_mode & 07777;
}
}  // namespace

class TstPlatformItems : public QObject {
  Q_OBJECT
 private slots:
  void kinds_data() {
    QTest::addColumn<QString>("rel");
    QTest::addColumn<bool>("resolve");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("link");
    QTest::addColumn<bool>("broken");
    QTest::newRow("file") << "f.txt" << false << true << false << false << false;
    QTest::newRow("folder") << "dir" << false << true << true << false << false;
    QTest::newRow("link to file") << "lf" << false << true << false << true << false;
    QTest::newRow("link to folder, as it stands") << "ld" << false << true << false << true << false;
    QTest::newRow("link to folder, resolved") << "ld" << true << true << true << true << false;
    QTest::newRow("broken link, as it stands") << "lb" << false << true << false << true << true;
    QTest::newRow("broken link, resolved") << "lb" << true << false << false << true << true;
    QTest::newRow("looping link, as it stands") << "loop1" << false << true << false << true << true;
    QTest::newRow("looping link, resolved") << "loop1" << true << false << false << true << true;
    QTest::newRow("missing") << "none" << false << false << false << false << false;
  }
  void kinds() {
    QFETCH(QString, rel);
    QFETCH(bool, resolve);
    TempTree t;
    t.makeFile("f.txt", "12345");
    t.makeDir("dir");
    t.makeLink("lf", t.path("f.txt"));
    t.makeLink("ld", t.path("dir"));
    t.makeLink("lb", t.path("gone"));
    t.makeLink("loop1", t.path("loop2"));
    t.makeLink("loop2", t.path("loop1"));
    const platform::ItemInfo info = platform::itemInfo(t.path(rel), resolve);
    QTEST(info.exists, "exists");
    QTEST(info.isFolder, "folder");
    QTEST(info.isLink, "link");
    QTEST(info.isBrokenLink, "broken");
    QTEST(platform::isSymLink(t.path(rel)), "link");
    QTEST(platform::isBrokenLink(t.path(rel)), "broken");
    QCOMPARE(platform::isFolder(t.path(rel), resolve), info.isFolder);
  }

  void linkTargetAndResolution() {
    TempTree t;
    t.makeFile("f.txt", "12345");
    t.makeLink("lf", "f.txt");  // relative target text
    const platform::ItemInfo link = platform::itemInfo(t.path("lf"));
    QCOMPARE(link.linkTarget, QString("f.txt"));
    const platform::ItemInfo reached = platform::itemInfo(t.path("lf"), true);
    QCOMPARE(reached.length, 5);
    QCOMPARE(reached.resolvedPath, QFileInfo(t.path("f.txt")).canonicalFilePath());
    QCOMPARE(platform::resolveLink(t.path("lf")), reached.resolvedPath);
    QCOMPARE(platform::resolveLink(t.path("f.txt")), QString());
  }

  void hiddenByDotOrList() {
    TempTree t;
    t.makeFile(".profile");
    t.makeFile("shown.txt");
    t.makeFile("listed.txt");
    t.makeFile("with space");
    t.makeFile(".hidden", "listed.txt\r\nwith space\n");
    QVERIFY(platform::isHidden(t.path(".profile")));
    QVERIFY(platform::isHidden(t.path("listed.txt")));
    QVERIFY(platform::isHidden(t.path("with space")));
    QVERIFY(!platform::isHidden(t.path("shown.txt")));
    QVERIFY(platform::itemInfo(t.path("listed.txt")).isHidden);
  }

  void setHiddenEditsTheList() {
    TempTree t;
    t.makeFile("a.txt");
    t.makeFile("b.txt");
    t.makeFile(".hidden", "keep.me\n");
    QVERIFY(platform::setHidden(t.path("a.txt"), true));
    QVERIFY(platform::isHidden(t.path("a.txt")));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("keep.me\na.txt\n"));
    QVERIFY(platform::setHidden(t.path("a.txt"), true));  // twice: listed once
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("keep.me\na.txt\n"));
    QVERIFY(platform::setHidden(t.path("a.txt"), false));
    QVERIFY(!platform::isHidden(t.path("a.txt")));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("keep.me\n"));
    QVERIFY(platform::setHidden(t.path("b.txt"), false));  // already visible
    // No temporary file is left beside the list.
    QCOMPARE(QDir(t.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
  }

  // A ".hidden" that is a link may point anywhere (~/.bashrc in an unpacked
  // archive): it is never written through, and the change is refused.
  void setHiddenRefusesALinkedList() {
    TempTree t;
    t.makeFile("d/a.txt");
    t.makeFile("elsewhere/rc", "keep.me\r\n\r\nalso\r\n");
    t.makeLink("d/.hidden", t.path("elsewhere/rc"));
    QVERIFY(!platform::setHidden(t.path("d/a.txt"), true));
    QVERIFY(platform::isSymLink(t.path("d/.hidden")));
    QCOMPARE(readFile(t.path("elsewhere/rc")), QByteArray("keep.me\r\n\r\nalso\r\n"));
    t.makeFile("e/b.txt");
    t.makeLink("e/.hidden", t.path("nowhere"));
    QVERIFY(!platform::setHidden(t.path("e/b.txt"), true));
    QVERIFY(platform::isBrokenLink(t.path("e/.hidden")));
    QVERIFY(!QFile::exists(t.path("nowhere")));
  }

  void setHiddenWithOddNames() {
    TempTree t;
    t.makeFile("plain");
    QVERIFY(platform::setHidden(t.path("plain"), true));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("plain\n"));
    // A name that is not valid UTF-8 is listed byte for byte.
    const QString odd = t.root() + "/" + platform::decodeName("caf\xe9");
    const int fd = ::creat(platform::encodeName(odd).constData(), 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(platform::setHidden(odd, true));
    QVERIFY(platform::isHidden(odd));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("plain\ncaf\xe9\n"));
    // A name holding a line end cannot be listed: refused, the list untouched.
    t.makeFile("line\nbreak");
    QVERIFY(!platform::setHidden(t.path("line\nbreak"), true));
    QVERIFY(!platform::isHidden(t.path("line\nbreak")));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("plain\ncaf\xe9\n"));
    QVERIFY(platform::deleteItem(odd));  // QTemporaryDir cannot remove such a name
  }

  void dotNameCannotBeMadeVisible() {
    TempTree t;
    t.makeFile(".profile");
    QVERIFY(platform::setHidden(t.path(".profile"), true));
    QString error;
    QVERIFY(!platform::setHidden(t.path(".profile"), false, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(platform::isHidden(t.path(".profile")));
    QVERIFY(!QFile::exists(t.path(".hidden")));
  }

  void lockClearsEveryWriteBitUnlockSetsOwnerWrite() {
    TempTree t;
    const QString f = t.makeFile("f.txt");
    ::chmod(QFile::encodeName(f).constData(), 0666);
    QVERIFY(!platform::isLocked(f));
    QVERIFY(platform::setLocked(f, true));
    QCOMPARE(modeOf(f), mode_t(0444));
    QVERIFY(platform::isLocked(f));
    QVERIFY(platform::itemInfo(f).isLocked);
    QVERIFY(platform::setLocked(f, false));
    QCOMPARE(modeOf(f), mode_t(0644));
    QVERIFY(!platform::isLocked(f));
  }

  void foldersAndLinksAreNeverLockedOrChanged() {
    TempTree t;
    const QString f = t.makeFile("f.txt");
    ::chmod(QFile::encodeName(f).constData(), 0444);
    const QString d = t.makeDir("dir");
    ::chmod(QFile::encodeName(d).constData(), 0555);
    const QString l = t.makeLink("lf", f);
    QVERIFY(platform::isLocked(f));
    QVERIFY(!platform::isLocked(d));
    QVERIFY(!platform::isLocked(l));  // the link itself, though its target is locked
    QVERIFY(!platform::setLocked(d, true));
    QVERIFY(platform::setLocked(d, false));
    QVERIFY(platform::setLocked(l, false));
    QCOMPARE(modeOf(d), mode_t(0555));
    QCOMPARE(modeOf(f), mode_t(0444));  // unlocking the link left its target alone
  }

  void extensionAndCodes() {
    TempTree t;
    const QString f = t.makeFile("f.txt");
    QVERIFY(platform::extensionVisible(f));
    QVERIFY(platform::setExtensionVisible(f, true));
    QVERIFY(!platform::setExtensionVisible(f, false));
    QCOMPARE(platform::typeCode(f), QString());
    QCOMPARE(platform::creatorCode(f), QString());
    QVERIFY(platform::setTypeCode(f, QString()));
    QVERIFY(!platform::setTypeCode(f, "TEXT"));
    QVERIFY(!platform::setCreatorCode(f, "ttxt"));
  }

  void setModificationDateKeepsMillisecondsAndDoesNotFollowLinks() {
    TempTree t;
    const QString f = t.makeFile("f.txt");
    const QString l = t.makeLink("lf", f);
    const QDateTime fileWas = platform::modificationDate(f);
    const QDateTime when = QDateTime::fromString("2001-02-03T04:05:06.789Z", Qt::ISODateWithMs);
    QVERIFY(platform::setModificationDate(l, when));
    QCOMPARE(platform::modificationDate(l), when);
    QCOMPARE(platform::modificationDate(f), fileWas);
    QCOMPARE(platform::modificationDate(l, true), fileWas);
    const QDateTime old = QDateTime::fromString("1969-07-20T20:17:40.500Z", Qt::ISODateWithMs);
    QVERIFY(platform::setModificationDate(f, old));
    QCOMPARE(platform::modificationDate(f), old);
    QVERIFY(!platform::setModificationDate(t.path("none"), when));
  }

  void creationDateIsReadNeverSet() {
    TempTree t;
    const QString f = t.makeFile("f.txt");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime created = platform::creationDate(f);
    QVERIFY(created.isValid());
    QVERIFY(created >= before);
    QString error;
    QVERIFY(!platform::setCreationDate(f, QDateTime::currentDateTime().addYears(-1), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(platform::creationDate(f), created);
  }

  void lengthAndReadability() {
    TempTree t;
    const QString f = t.makeFile("f.txt", QByteArray(1000, 'x'));
    const platform::ItemInfo info = platform::itemInfo(f);
    QCOMPARE(info.length, 1000);
    QVERIFY(info.isFile);
    QVERIFY(info.isReadable);
  }
};

QTEST_MAIN(TstPlatformItems)
#include "tst_platform_items.moc"
