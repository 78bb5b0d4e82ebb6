// What the platform layer tells about one item, and the flags it switches.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CopyDestination.h"
#include "platform/Delete.h"
#include "platform/Hashes.h"
#include "platform/HeldEntry.h"
#include "platform/HeldFolder.h"
#include "platform/HeldItem.h"
#include "platform/ItemDates.h"
#include "platform/ItemFlags.h"
#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PermItem.h"
#include "platform/PlacedItem.h"
#include "platform/Seams.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"
#include "tests/support/NomsDuProgramme.h"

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
    QVERIFY(parChemin::setHidden(t.path("a.txt"), true));
    QVERIFY(platform::isHidden(t.path("a.txt")));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("keep.me\na.txt\n"));
    QVERIFY(parChemin::setHidden(t.path("a.txt"), true));  // twice: listed once
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("keep.me\na.txt\n"));
    QVERIFY(parChemin::setHidden(t.path("a.txt"), false));
    QVERIFY(!platform::isHidden(t.path("a.txt")));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("keep.me\n"));
    QVERIFY(parChemin::setHidden(t.path("b.txt"), false));  // already visible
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
    QVERIFY(!parChemin::setHidden(t.path("d/a.txt"), true));
    QVERIFY(platform::isSymLink(t.path("d/.hidden")));
    QCOMPARE(readFile(t.path("elsewhere/rc")), QByteArray("keep.me\r\n\r\nalso\r\n"));
    t.makeFile("e/b.txt");
    t.makeLink("e/.hidden", t.path("nowhere"));
    QVERIFY(!parChemin::setHidden(t.path("e/b.txt"), true));
    QVERIFY(platform::isBrokenLink(t.path("e/.hidden")));
    QVERIFY(!QFile::exists(t.path("nowhere")));
  }

  // A ".hidden" that is not a regular file of a list's size is read as an
  // empty list, at once (a pipe without writer never blocks, a device is
  // never read without end), and never edited, by every reader of the flag.
  void aListThatIsNoPlainFileIsNeitherReadNorEdited_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("link to a named pipe") << "link-fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("far too large") << "large";
  }
  void aListThatIsNoPlainFileIsNeitherReadNorEdited() {
    QFETCH(QString, list);
    TempTree t;
    const QString a = t.makeFile("d/a.txt"), b = t.makeFile("d/b.txt");
    const QByteArray hidden = QFile::encodeName(t.path("d/.hidden"));
    if (list == "fifo") QCOMPARE(::mkfifo(hidden.constData(), 0644), 0);
    if (list == "link-fifo") {
      QCOMPARE(::mkfifo(QFile::encodeName(t.path("fifo")).constData(), 0644), 0);
      t.makeLink("d/.hidden", t.path("fifo"));
    }
    if (list == "zero") t.makeLink("d/.hidden", "/dev/zero");
    if (list == "folder") t.makeDir("d/.hidden");
    if (list == "large") {
      t.makeFile("d/.hidden", "a.txt\n");
      QCOMPARE(::truncate(hidden.constData(), qint64(1) << 30), 0);  // sparse: takes no room
    }
    struct stat before {}, after {};
    QCOMPARE(::lstat(hidden.constData(), &before), 0);
    const QStringList names = TestSupport::entryNames(t.path("d"));

    QVERIFY(!platform::isHidden(a));
    QVERIFY(!platform::itemInfo(a).isHidden);
    QVERIFY(platform::hiddenNamesIn(t.path("d")).isEmpty());
    const int fd = ::open(QFile::encodeName(t.path("d")).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(platform::hiddenNamesAt(fd).isEmpty());
    ::close(fd);
    QString error;
    QVERIFY(!parChemin::setHidden(a, true, &error));
    QVERIFY(!error.isEmpty());
    const QList<platform::HiddenSwitch> s = parChemin::switchHidden({a, b});
    QVERIFY(s[0].exists && !s[0].ok() && !s[1].ok());
    QCOMPARE(::lstat(hidden.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(TestSupport::entryNames(t.path("d")), names);
  }

  // A rewritten list keeps its mode and every other line byte for byte, CR LF
  // line ends and a last line without its end included.
  void theListKeepsItsModeAndItsOtherLines_data() {
    QTest::addColumn<bool>("many");  // switchHidden, or setHidden
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("hidden");    // a.txt added
    QTest::addColumn<QByteArray>("shownAgain");  // then removed
    for (bool many : {false, true}) {
      const char* how = many ? "switched" : "set";
      const auto row = [&](const char* what, const QByteArray& before, const QByteArray& hidden,
                           const QByteArray& shownAgain) {
        QTest::addRow("%s, %s", how, what) << many << before << hidden << shownAgain;
      };
      // Hidden, then shown again: the list as it was, byte for byte. A new
      // line takes the list's line end; a list without a last line end keeps none.
      row("LF", "keep\nother\n", "keep\nother\na.txt\n", "keep\nother\n");
      row("LF, no last line end", "keep\nlast", "keep\nlast\na.txt", "keep\nlast");
      row("CR LF", "keep\r\n\r\nother \r\n", "keep\r\n\r\nother \r\na.txt\r\n", "keep\r\n\r\nother \r\n");
      row("CR LF, no last line end", "keep\r\nlast", "keep\r\nlast\r\na.txt", "keep\r\nlast");
      row("one line, no end", "last", "last\na.txt", "last");
      row("last line ending in CR alone", "keep\nlast\r", "keep\nlast\r\na.txt", "keep\nlast\r");
      row("last line empty", "keep\n\n", "keep\n\na.txt\n", "keep\n\n");
      row("empty list", "", "a.txt\n", "");
      // Listed already, then shown: its line goes, the others stay as they were.
      row("listed first", "a.txt\r\nx\r\ny", "a.txt\r\nx\r\ny", "x\r\ny");
      row("listed between others", "x\r\na.txt\r\ny", "x\r\na.txt\r\ny", "x\r\ny");
      row("listed last, no end", "x\r\ny\r\na.txt", "x\r\ny\r\na.txt", "x\r\ny");
      row("listed last, LF", "x\ny\na.txt\n", "x\ny\na.txt\n", "x\ny\n");
      row("listed twice", QByteArray("a.txt\n\nz\na.txt\r\n"), "a.txt\n\nz\na.txt\r\n", "\nz\n");
    }
  }
  void theListKeepsItsModeAndItsOtherLines() {
    QFETCH(bool, many);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, hidden);
    QFETCH(QByteArray, shownAgain);
    TempTree t;
    const QString a = t.makeFile("a.txt");
    const QString list = t.makeFile(".hidden", before);
    QCOMPARE(::chmod(QFile::encodeName(list).constData(), 0600), 0);
    const auto setA = [&](bool hide) {
      if (!many) return parChemin::setHidden(a, hide);
      const platform::HiddenSwitch s = parChemin::switchHidden({a}).value(0);
      return s.ok() && s.hiddenNow == hide;
    };
    if (before != hidden) QVERIFY(setA(true));
    QVERIFY(platform::isHidden(a));
    QCOMPARE(readFile(list), hidden);
    QCOMPARE(modeOf(list), mode_t(0600));
    QVERIFY(setA(false));
    QVERIFY(!platform::isHidden(a));
    QCOMPARE(readFile(list), shownAgain);
    QCOMPARE(modeOf(list), mode_t(0600));
    QCOMPARE(TestSupport::entryNames(t.root()), (QStringList{".hidden", "a.txt"}));  // nothing else left
  }

  // Two names of one folder switched in one rewrite, and back, under a list
  // whose last line has no end: the list comes back as it was.
  void twoNamesSwitchedAndBackKeepTheListsLastLine() {
    TempTree t;
    const QString a = t.makeFile("a.txt"), b = t.makeFile("b.txt");
    const QString list = t.makeFile(".hidden", "x\r\ny");
    for (const platform::HiddenSwitch& s : parChemin::switchHidden({a, b})) QVERIFY(s.ok() && s.hiddenNow);
    QCOMPARE(readFile(list), QByteArray("x\r\ny\r\na.txt\r\nb.txt"));
    for (const platform::HiddenSwitch& s : parChemin::switchHidden({b, a})) QVERIFY(s.ok() && !s.hiddenNow);
    QCOMPARE(readFile(list), QByteArray("x\r\ny"));
  }

  // Names shown and hidden in one rewrite: the added lines take the list's
  // own line end, whatever line was taken out, and a list without a last
  // line end keeps none. Switched back, the same names are listed again.
  void namesShownAndHiddenAtOnceTakeTheListsLineEnd_data() {
    QTest::addColumn<QByteArray>("before");    // "y" listed; "a.txt" and "b.txt" not
    QTest::addColumn<QByteArray>("switched");  // "y" shown, the two others hidden
    QTest::addColumn<QByteArray>("back");
    QTest::newRow("CR LF, no last line end, the last shown")
        << QByteArray("x\r\ny") << QByteArray("x\r\na.txt\r\nb.txt") << QByteArray("x\r\ny");
    QTest::newRow("CR LF, no last line end, the first shown")
        << QByteArray("y\r\nx") << QByteArray("x\r\na.txt\r\nb.txt") << QByteArray("x\r\ny");
    QTest::newRow("CR LF") << QByteArray("x\r\ny\r\n") << QByteArray("x\r\na.txt\r\nb.txt\r\n") << QByteArray("x\r\ny\r\n");
    QTest::newRow("LF, no last line end") << QByteArray("x\ny") << QByteArray("x\na.txt\nb.txt") << QByteArray("x\ny");
    QTest::newRow("the one line shown") << QByteArray("y") << QByteArray("a.txt\nb.txt") << QByteArray("y");
  }
  void namesShownAndHiddenAtOnceTakeTheListsLineEnd() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, switched);
    QFETCH(QByteArray, back);
    TempTree t;
    const QStringList items{t.makeFile("y"), t.makeFile("a.txt"), t.makeFile("b.txt")};
    const QString list = t.makeFile(".hidden", before);
    for (const platform::HiddenSwitch& s : parChemin::switchHidden(items)) QVERIFY(s.ok());
    QCOMPARE(readFile(list), switched);
    for (const platform::HiddenSwitch& s : parChemin::switchHidden(items)) QVERIFY(s.ok());
    QCOMPARE(readFile(list), back);
    QVERIFY(platform::isHidden(items[0]) && !platform::isHidden(items[1]) && !platform::isHidden(items[2]));
  }

  // Rewritten by a new file taking its place, the list must still be one the
  // user may write: a read-only list is left as it is, by every edit.
  void aListTheUserMayNotWriteIsLeftAsItIs() {
    if (::geteuid() == 0) QSKIP("root may write every file");
    TempTree t;
    const QString a = t.makeFile("a.txt"), b = t.makeFile("b.txt");
    const QString list = t.makeFile(".hidden", "b.txt\r\n");
    QCOMPARE(::chmod(QFile::encodeName(list).constData(), 0444), 0);
    QString error;
    QVERIFY(!parChemin::setHidden(a, true, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!parChemin::switchHidden({a, b}).value(0).ok());
    QCOMPARE(readFile(list), QByteArray("b.txt\r\n"));
    QCOMPARE(modeOf(list), mode_t(0444));
    QVERIFY(!platform::isHidden(a) && platform::isHidden(b));
  }

  // The list is rewritten in place of the very file read: one put there
  // meanwhile (a link planted, another list) is left as it is.
  void aListSwappedMeanwhileIsLeftAsItIs_data() {
    QTest::addColumn<bool>("link");
    QTest::newRow("swapped for a link") << true;
    QTest::newRow("swapped for another list") << false;
  }
  void aListSwappedMeanwhileIsLeftAsItIs() {
    QFETCH(bool, link);
    TempTree t;
    const QString a = t.makeFile("d/a.txt");
    t.makeFile("d/.hidden", "keep\n");
    const QString rc = t.makeFile("rc", "private\n");
    Seams::setFinalStepHook([&](const QByteArray& item) {
      QCOMPARE(item, QByteArray(".hidden"));
      QVERIFY(QFile::rename(t.path("d/.hidden"), t.path("d/hidden.old")));
      if (link) t.makeLink("d/.hidden", rc);
      else t.makeFile("d/.hidden", "theirs\n");
    });
    QVERIFY(!parChemin::setHidden(a, true));
    Seams::setFinalStepHook({});
    QCOMPARE(readFile(rc), QByteArray("private\n"));
    QCOMPARE(readFile(t.path("d/hidden.old")), QByteArray("keep\n"));
    if (link) QCOMPARE(QFileInfo(t.path("d/.hidden")).symLinkTarget(), rc);
    else QCOMPARE(readFile(t.path("d/.hidden")), QByteArray("theirs\n"));
    QCOMPARE(TestSupport::entryNames(t.path("d")), (QStringList{".hidden", "a.txt", "hidden.old"}));
  }

  // A new list is made only where none stands; a rewrite left by a killed run
  // is removed by the next edit of that folder, one of a live run kept.
  void newListAndLeftovers() {
    TempTree t;
    const QString a = t.makeFile("a.txt");
    const QString gone = t.makeFile(QString::fromLatin1(TestSupport::nomMort("ecrit", "2147483646", 1)), "old list\n");
    const QString live = t.makeFile(QString::fromLatin1(platform::temporaryName("ecrit")), "being written\n");
    QVERIFY(parChemin::setHidden(a, true));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("a.txt\n"));
    QVERIFY(!QFile::exists(gone));
    QVERIFY(QFile::exists(live));
  }

  void setHiddenWithOddNames() {
    TempTree t;
    t.makeFile("plain");
    QVERIFY(parChemin::setHidden(t.path("plain"), true));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("plain\n"));
    // A name that is not valid UTF-8 is listed byte for byte.
    const QString odd = t.root() + "/" + platform::decodeName("caf\xe9");
    const int fd = ::creat(platform::encodeName(odd).constData(), 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(parChemin::setHidden(odd, true));
    QVERIFY(platform::isHidden(odd));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("plain\ncaf\xe9\n"));
    // A name holding a line end cannot be listed: refused, the list untouched.
    t.makeFile("line\nbreak");
    QVERIFY(!parChemin::setHidden(t.path("line\nbreak"), true));
    QVERIFY(!platform::isHidden(t.path("line\nbreak")));
    QCOMPARE(readFile(t.path(".hidden")), QByteArray("plain\ncaf\xe9\n"));
    QVERIFY(parChemin::deleteTree(odd));  // QTemporaryDir cannot remove such a name
  }

  void dotNameCannotBeMadeVisible() {
    TempTree t;
    t.makeFile(".profile");
    QVERIFY(parChemin::setHidden(t.path(".profile"), true));
    QString error;
    QVERIFY(!parChemin::setHidden(t.path(".profile"), false, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(platform::isHidden(t.path(".profile")));
    QVERIFY(!QFile::exists(t.path(".hidden")));
  }

  void lockClearsEveryWriteBitUnlockSetsOwnerWrite() {
    TempTree t;
    const QString f = t.makeFile("f.txt");
    ::chmod(QFile::encodeName(f).constData(), 0666);
    QVERIFY(!platform::isLocked(f));
    QVERIFY(parChemin::setLocked(f, true));
    QCOMPARE(modeOf(f), mode_t(0444));
    QVERIFY(platform::isLocked(f));
    QVERIFY(platform::itemInfo(f).isLocked);
    QVERIFY(parChemin::setLocked(f, false));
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
    QVERIFY(!parChemin::setLocked(d, true));
    QVERIFY(parChemin::setLocked(d, false));
    QVERIFY(parChemin::setLocked(l, false));
    QCOMPARE(modeOf(d), mode_t(0555));
    QCOMPARE(modeOf(f), mode_t(0444));  // unlocking the link left its target alone
  }

  // The lock bits change on the file looked at: a link swapped in for it just
  // before the change is not followed to the file it names.
  void lockChangesTheFileLookedAt_data() {
    QTest::addColumn<bool>("locked");
    QTest::newRow("lock") << true;
    QTest::newRow("unlock") << false;
  }
  void lockChangesTheFileLookedAt() {
    QFETCH(bool, locked);
    TempTree t;
    const QString f = t.makeFile("f.txt"), other = t.makeFile("other.txt");
    ::chmod(QFile::encodeName(f).constData(), locked ? 0644 : 0444);
    ::chmod(QFile::encodeName(other).constData(), locked ? 0666 : 0400);
    bool swapped = false;
    Seams::setFinalStepHook([&](const QByteArray& item) {
      QCOMPARE(item, QByteArray("f.txt"));
      QVERIFY(QFile::rename(f, t.path("f.old")));
      t.makeLink("f.txt", other);
      swapped = true;
    });
    QVERIFY(parChemin::setLocked(f, locked));
    Seams::setFinalStepHook({});
    QVERIFY(swapped);
    QCOMPARE(modeOf(other), mode_t(locked ? 0666 : 0400));
    QCOMPARE(modeOf(t.path("f.old")), mode_t(locked ? 0444 : 0644));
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

  // The access date is given back as it was, nanoseconds and all.
  void setModificationDateKeepsMillisecondsAndDoesNotFollowLinks() {
    TempTree t;
    const QString f = t.makeFile("f.txt");
    const QString l = t.makeLink("lf", f);
    const struct timespec acces[2] = {{1'100'000'000, 123'456'789}, {0, UTIME_OMIT}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), acces, 0), 0);
    const QDateTime fileWas = platform::modificationDate(f);
    const QDateTime when = QDateTime::fromString("2001-02-03T04:05:06.789Z", Qt::ISODateWithMs);
    QVERIFY(parChemin::setModificationDate(l, when));
    QCOMPARE(platform::modificationDate(l), when);
    QCOMPARE(platform::modificationDate(f), fileWas);
    QCOMPARE(platform::modificationDate(l, true), fileWas);
    const QDateTime old = QDateTime::fromString("1969-07-20T20:17:40.500Z", Qt::ISODateWithMs);
    QVERIFY(parChemin::setModificationDate(f, old));
    QCOMPARE(platform::modificationDate(f), old);
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(f).constData(), &st), 0);
    QCOMPARE(st.st_atim.tv_sec, acces[0].tv_sec);
    QCOMPARE(st.st_atim.tv_nsec, acces[0].tv_nsec);
    QVERIFY(!parChemin::setModificationDate(t.path("none"), when));
  }

  // Items held let go of together: each of their descriptors is closed, and
  // no other, though one lies between theirs.
  void heldItemsReleasedTogether() {
    TempTree t;
    const platform::HeldFolder d(t.root());
    std::vector<platform::HeldEntry> held;
    std::vector<int> theirs;
    int other = -1;
    for (int i = 0; i < 6; ++i) {
      t.makeFile(QString("f%1").arg(i));
      held.emplace_back(d.fd(), QByteArray("f") + QByteArray::number(i));
      QVERIFY(held.back().ok());
      theirs.push_back(held.back().fd());
      if (i == 2) other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    held.emplace_back(d.fd(), "none");
    QVERIFY(!held.back().ok());
    platform::HeldEntry::releaseAll(held);
    QVERIFY(held.empty());
    for (int fd : theirs) QCOMPARE(::fcntl(fd, F_GETFD), -1);
    QVERIFY(::fcntl(other, F_GETFD) >= 0);
    ::close(other);
  }

  // A date set in a folder kept open goes to the item expected only: another
  // put under its name before the look is refused and keeps its date; one put
  // there after the look, at the final step, does not take it: the item looked
  // at, moved aside, is dated. Nothing known of the item: refused.
  void dateAtReachesOnlyTheItemExpected_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("swap");  // 0 none, 1 before the look, 2 at the final step
    for (const char* kind : {"file", "link", "folder"})
      for (int swap : {0, 1, 2})
        QTest::addRow("%s, %s", kind, swap == 0 ? "in place" : swap == 1 ? "replaced before" : "replaced after the look")
            << QString(kind) << swap;
  }
  void dateAtReachesOnlyTheItemExpected() {
    QFETCH(QString, kind);
    QFETCH(int, swap);
    TempTree t;
    const QString target = t.makeFile("target", "target");
    const QString item = kind == "file"   ? t.makeFile("d/item", "item")
                         : kind == "link" ? t.makeLink("d/item", target)
                                          : t.makeDir("d/item");
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000);
    const QDateTime when = QDateTime::fromString("2001-02-03T04:05:06.789Z", Qt::ISODateWithMs);
    QVERIFY(parChemin::setModificationDate(item, old) && parChemin::setModificationDate(target, old));
    const platform::ItemIdentity expected = platform::identityOf(item, false);
    bool replaced = false;
    const auto replace = [&] {
      replaced = true;
      QVERIFY(QFile::rename(item, t.path("d/item.old")));
      t.makeFile("d/item", "newcomer");
      QVERIFY(parChemin::setModificationDate(item, old));
    };
    if (swap == 1) replace();
    Seams::setFinalStepHook([&](const QByteArray& name) {
      if (replaced) return;  // the newcomer's own date, set by the swap
      QCOMPARE(name, QByteArray("item"));
      if (swap == 2) replace();
    });
    const platform::HeldFolder d(t.path("d"));
    const bool done = platform::setModificationDateAt(d.fd(), "item", expected, when);
    Seams::setFinalStepHook({});
    QCOMPARE(done, swap != 1);
    QCOMPARE(platform::modificationDate(swap == 0 ? item : t.path("d/item.old")), swap == 1 ? old : when);
    if (swap != 0) QCOMPARE(platform::modificationDate(item), old);
    QCOMPARE(platform::modificationDate(target), old);
    QVERIFY(!platform::setModificationDateAt(d.fd(), "item", {}, when));
  }

  // "Still the item chosen": only a known identity matches, and only its own item.
  void identityMatchesOnlyAKnownItem() {
    TempTree t;
    const QString a = t.makeFile("d/a"), b = t.makeFile("d/b");
    const platform::ItemIdentity ia = platform::identityOf(a, false), ib = platform::identityOf(b, false);
    const platform::ItemIdentity folder = platform::identityOf(t.path("d"), false), unknown;
    QVERIFY(ia.matches(ia) && !ia.matches(ib) && !ia.matches(unknown) && !unknown.matches(unknown));
    struct stat st;
    QVERIFY(::lstat(platform::encodeName(a).constData(), &st) == 0);
    QVERIFY(ia.matches(st) && !ib.matches(st) && !unknown.matches(st));
    const platform::ItemPlace place = platform::placeOf(a);
    QVERIFY(place.holds(folder, ia));
    QVERIFY(!place.holds(folder, ib) && !place.holds(ia, ia) && !place.holds(unknown, ia));
    QVERIFY(!platform::ItemPlace({unknown, ia, {}}).holds(unknown, ia));
  }

  void creationDateIsRead() {
    TempTree t;
    const QString f = t.makeFile("f.txt");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime created = platform::creationDate(f);
    QVERIFY(created.isValid());
    QVERIFY(created >= before);
    QCOMPARE(platform::creationDate(f), created);
  }

  // One PlacedItem opened again for the rows of one folder holds the folder
  // once; a row taken in another folder that stood at that path is not
  // reached through the folder held, nor through the one found there now.
  void placedItemKeepsTheFolderOfItsRows() {
    TempTree t;
    const QString a = t.makeFile("d/a", "a"), b = t.makeFile("d/b", "b");
    const platform::ItemPlace pa = platform::placeOf(a), pb = platform::placeOf(b);
    int recherches = 0;
    platform::detail::setStepHook(platform::detail::Step::FolderHold, [&](const platform::detail::StepAt&) { ++recherches; });
    platform::PlacedItem p;
    QVERIFY(p.open(a, pa));
    QVERIFY(platform::deleteTree(p));
    QVERIFY(p.open(b, pb));
    QCOMPARE(recherches, 1);
    // The folder renamed and another made at its path: the rows of the folder
    // held still reach their items in it, a row of the new one is refused.
    const QString c = t.makeFile("d/c", "c");
    const platform::ItemPlace pc = platform::placeOf(c);
    QVERIFY(QFile::rename(t.path("d"), t.path("d.old")));
    t.makeFile("d/c", "nouveau");
    const platform::ItemPlace nouveau = platform::placeOf(t.path("d/c"));
    QVERIFY(p.open(c, pc));
    QVERIFY(platform::deleteTree(p));
    QVERIFY(!QFile::exists(t.path("d.old/c")));
    QVERIFY(p.open(c, nouveau));  // looked up again by its path
    QCOMPARE(recherches, 2);
    QVERIFY(!p.open(c, pc));
    QCOMPARE(p.errorCode(), ESTALE);
    QCOMPARE(TestSupport::readFile(t.path("d/c")), QByteArray("nouveau"));
    QCOMPARE(TestSupport::readFile(t.path("d.old/b")), QByteArray("b"));
    platform::detail::setStepHook({});
  }

  // A file written in place after it was added as a row or chosen in a tool
  // keeps its number, which tells it here (not on a file system whose names
  // own their numbers: tst_platform_montages_fuse): still the item, grown
  // and dated anew.
  void placedItemChangedInPlace() {
    TempTree t;
    const QString f = t.makeFile("d/f", "avant");
    const platform::ItemPlace place = platform::placeOf(f);
    const platform::PermItem choisi = platform::readPermItem(f);
    QFile fichier(f);
    QVERIFY(fichier.open(QIODevice::Append) && fichier.write(" et après") > 0);
    fichier.close();
    const struct timespec date[2] = {{UTIME_OMIT, UTIME_OMIT}, {1'600'000'000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), date, 0), 0);
    QVERIFY(platform::PlacedItem(f, place).ok());
    QVERIFY(platform::HeldItem(f, choisi.identity, choisi.look).isHeld());
  }

  void lengthAndReadability() {
    TempTree t;
    const QString f = t.makeFile("f.txt", QByteArray(1000, 'x'));
    const platform::ItemInfo info = platform::itemInfo(f);
    QCOMPARE(info.length, 1000);
    QVERIFY(info.isFile);
    QVERIFY(info.isReadable);
  }
  // An item reached as a row added it (a file, or a link to a file), then
  // replaced under its name by a new file or another link between that check
  // and the act: every act refuses and the newcomer is left as it is; the
  // same item still there is acted on (a link's checksum is its target's).
  void placedItemActsOnlyOnTheItemFound_data() {
    QTest::addColumn<QString>("acte");
    QTest::addColumn<bool>("lien");
    QTest::addColumn<bool>("remplace");
    for (const char* a : {"checksum", "delete", "copy", "information", "hidden"})
      for (bool lien : {false, true})
        for (bool remplace : {false, true})
          QTest::addRow("%s, %s, %s", a, lien ? "link" : "file", remplace ? "replaced" : "in place")
              << a << lien << remplace;
  }
  void placedItemActsOnlyOnTheItemFound() {
    QFETCH(QString, acte);
    QFETCH(bool, lien);
    QFETCH(bool, remplace);
    TempTree t;
    const QString cible = t.makeFile("cible.txt", "cible"), autre = t.makeFile("autre.txt", "autre");
    const QString dest = t.makeDir("dest");
    const QString item = lien ? t.makeLink("d/item", cible) : t.makeFile("d/item", "item");
    const platform::ItemPlace place = platform::placeOf(item);
    const platform::PlacedItem placed(item, place);
    QVERIFY(placed.ok());
    if (remplace) {
      QVERIFY(QFile::rename(item, t.path("d/item.old")));
      if (lien) t.makeLink("d/item", autre);
      else t.makeFile("d/item", "nouveau");
    }
    const QMap<QByteArray, QByteArray> avant = TestSupport::treeState(t.root());
    bool fait = false;
    if (acte == "checksum") {
      const platform::FileHashes h = platform::hashFileMany({platform::HashKind::Sha256}, placed);
      fait = h.ok();
      if (fait) QCOMPARE(h.hex.value(0), platform::hashBytes(platform::HashKind::Sha256, lien ? "cible" : "item"));
      else QCOMPARE(h.error, ESTALE);
    } else if (acte == "delete") {
      fait = platform::deleteTree(placed);
      if (fait) QVERIFY(!QFileInfo::exists(item) && readFile(cible) == "cible");
    } else if (acte == "copy") {
      platform::CopyDestination d(dest);
      fait = d.copy(placed);
      if (fait && lien) QCOMPARE(QFileInfo(dest + "/item").symLinkTarget(), cible);
      if (fait && !lien) QCOMPARE(readFile(dest + "/item"), QByteArray("item"));
    } else if (acte == "information") {
      const platform::ItemInfo i = platform::itemInfo(placed);
      fait = i.exists;
      if (fait) QCOMPARE(i.isLink, lien);
      if (fait && lien) QCOMPARE(i.linkTarget, cible);
    } else {
      fait = platform::switchHidden({item}, {place}).value(0).ok();
      if (fait) QCOMPARE(readFile(t.path("d/.hidden")), QByteArray("item\n"));
    }
    QCOMPARE(fait, !remplace);
    if (remplace) QCOMPARE(TestSupport::treeState(t.root()), avant);
  }
};

QTEST_MAIN(TstPlatformItems)
#include "tst_platform_items.moc"
