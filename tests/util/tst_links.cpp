/*
 * Tests MakeShortcut and MakeSymbLk, which both create a symbolic link to a target inside a
 * folder, named from a name and an extension. MakeShortcut returns the link's path, or an empty
 * string when it makes nothing. MakeSymbLk returns 0 on success, 1 when the name is unusable or
 * already taken, or else an error number from the system. RevealEltFinder is checked through the
 * URL recorder.
 */
#include <QFile>
#include <QtTest>

#include "app/RevealElt.h"
#include "platform/ItemInfo.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/Links.h"

using namespace Fncts;

class TstLinks : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { Seams::resetAll(); }

  void shortcutNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("made");  // empty: nothing
    QTest::newRow("name and .lnk") << "Notes" << ".lnk" << "Notes.lnk";
    QTest::newRow("whole name") << "Notes.lnk" << "" << "Notes.lnk";
    // ".lnk" alone with no further name makes nothing.
    QTest::newRow("four characters") << ".lnk" << "" << "";
    // Only ".lnk" is accepted; ".url" makes nothing.
    QTest::newRow("other extension") << "Notes" << ".url" << "";
    QTest::newRow("empty name") << "" << ".lnk" << "";
  }
  void shortcutNames() {
    QFETCH(QString, name);
    QFETCH(QString, ext);
    QFETCH(QString, made);
    TestSupport::TempTree t;
    const QString target = t.makeFile("T/notes.txt", "x");
    const QString folder = t.makeDir("F");
    const QString got = MakeShortcut(target, folder, name, ext);
    if (made.isEmpty()) {
      QCOMPARE(got, QString());
      // On refusal the folder stays empty, hidden entries included.
      QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
      return;
    }
    QCOMPARE(got, folder + "/" + made);
    QVERIFY(platform::isSymLink(got));
    QCOMPARE(platform::resolveLink(got), target);
  }

  void shortcutNeverReplaces() {
    TestSupport::TempTree t;
    const QString target = t.makeFile("T/a.txt");
    const QString other = t.makeFile("T/b.txt");
    const QString folder = t.makeDir("F");
    QCOMPARE(MakeShortcut(target, folder, "Notes", ".lnk"), folder + "/Notes.lnk");
    // An existing link of the same name is kept and still points at the first target.
    QCOMPARE(MakeShortcut(other, folder, "Notes", ".lnk"), QString());
    QCOMPARE(platform::resolveLink(folder + "/Notes.lnk"), target);
    // A dangling link of that name is not replaced either.
    t.makeLink("F/Dang.lnk", t.path("gone"));
    // A dangling link of the same name is not replaced either; its target is unchanged.
    QCOMPARE(MakeShortcut(target, folder, "Dang", ".lnk"), QString());
    QCOMPARE(platform::linkTarget(folder + "/Dang.lnk"), t.path("gone"));
  }

  void symbolicLinks() {
    TestSupport::TempTree t;
    const QString file = t.makeFile("T/r.pdf");
    const QString dir = t.makeDir("T/D");
    const QString folder = t.makeDir("F");
    QCOMPARE(MakeSymbLk(file, folder, "r", ".pdf"), qint64(0));
    QCOMPARE(platform::resolveLink(folder + "/r.pdf"), file);
    // The trailing "/" on a folder target is not kept in the stored link target.
    QCOMPARE(MakeSymbLk(dir + "/", folder, "D", ""), qint64(0));
    QCOMPARE(platform::linkTarget(folder + "/D"), dir);
    // An empty name gives 1, and so does a name already in use, whose link is left as it was.
    QCOMPARE(MakeSymbLk(file, folder, "", ""), qint64(1));
    QCOMPARE(MakeSymbLk(dir, folder, "r", ".pdf"), qint64(1));  // exists: not attempted
    QCOMPARE(platform::resolveLink(folder + "/r.pdf"), file);
    // A refusal by the system gives its error number.
    const qint64 code = MakeSymbLk(file, t.path("missing-folder"), "x", "");
    // The missing folder makes the system refuse, so the code is neither 0 nor 1.
    QVERIFY(code != 0 && code != 1);
  }

  void revealUsesTheFileManagerOrTheUrlOpener() {
    TestSupport::TempTree t;
    const QString f = t.makeFile("F/a.txt");
    Seams::installUrlRecorder();
    // Without a session bus, the parent folder is opened through the URL opener, and the recorder
    // captures that single URL.
    RevealEltFinder(f);  // no session bus in tests: the parent folder is opened
    QCOMPARE(Seams::openedUrls()->size(), 1);
    QCOMPARE(Seams::openedUrls()->first(), QUrl::fromLocalFile(t.path("F")));
  }
};

QTEST_MAIN(TstLinks)
#include "tst_links.moc"
