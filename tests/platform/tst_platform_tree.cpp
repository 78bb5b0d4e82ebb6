// Listing a folder and deleting trees: links are never entered, nothing
// unreadable passes for empty, nothing left behind passes for success.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QThread>

#include "platform/Delete.h"
#include "platform/ItemDates.h"
#include "platform/ItemInfo.h"
#include "platform/Listing.h"
#include "platform/NameCodec.h"
#include "platform/PlacedItem.h"
#include "platform/TestSteps.h"
#include "tests/support/DossierFige.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;
using TestSupport::listedNames;

// Tests listing and tree deletion, each in a fresh TempTree. Tests that lock or freeze a folder
// skip when the user or the file system makes that impossible.
class TstPlatformTree : public QObject {
  Q_OBJECT
 private slots:
  // A listing returns each child once, with nothing filtered out. The ten items made here give ten
  // names, including one with a newline, one starting with a dash, and broken or looping links.
  void listingShowsEverythingAsItStands() {
    TempTree t;
    t.makeFile("b.txt");
    t.makeFile(".dotfile");
    t.makeFile("listed");
    t.makeFile(".hidden", "listed\n");
    t.makeDir("dir");
    t.makeLink("ld", t.path("dir"));
    t.makeLink("broken", t.path("gone"));
    t.makeLink("loop", t.path("loop"));
    t.makeFile("-dash");
    t.makeFile("new\nline");
    const platform::Listing list = platform::listChildren(t.root());
    QVERIFY(list.ok);
    QHash<QString, platform::ChildEntry> byName;
    for (const auto& e : list.entries) byName.insert(e.name, e);
    QCOMPARE(byName.size(), 10);
    QVERIFY(byName["dir"].isFolder && !byName["dir"].isLink);
    // The link to a folder is reported as a link and not as a folder, so the entry describes the
    // link itself rather than its target.
    QVERIFY(!byName["ld"].isFolder && byName["ld"].isLink);
    QVERIFY(byName["broken"].isLink);
    QVERIFY(byName["loop"].isLink);
    QVERIFY(byName[".dotfile"].isHidden);
    // "listed" has no leading dot; it is hidden only because the folder's .hidden file names it.
    QVERIFY(byName["listed"].isHidden);
    QVERIFY(!byName["b.txt"].isHidden);
    QVERIFY(byName.contains("new\nline"));
    QVERIFY(byName.contains("-dash"));
  }

  // A folder listed through its descriptor: its own ".hidden" counts, not
  // the one of whatever its path names by then.
  void listingReadsTheHiddenListOfTheFolderListed() {
    TempTree t;
    t.makeFile("A/x");
    t.makeFile("A/y");
    t.makeFile("A/.hidden", "x\n");
    // The descriptor keeps naming the original folder after the rename below. The listing through
    // it must therefore read that folder's .hidden (x), not the one found at path A by then (y).
    const int fd = ::open(QFile::encodeName(t.path("A")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    QVERIFY(QDir().rename(t.path("A"), t.path("A-listed")));
    // A new folder now stands at the old path A, with a .hidden naming y. Reading .hidden by path
    // would therefore give the opposite result.
    t.makeFile("A/.hidden", "y\n");
    const platform::Listing list = platform::listChildrenAt(fd);
    QVERIFY(list.ok);
    QHash<QString, bool> hidden;
    for (const auto& e : list.entries) hidden.insert(e.name, e.isHidden);
    QCOMPARE(hidden.value("x"), true);
    QCOMPARE(hidden.value("y"), false);
  }

  // An empty folder is a success with no entries; only ok tells it apart from an unreadable or
  // missing one.
  void emptyFolderListsEmpty() {
    TempTree t;
    const platform::Listing list = platform::listChildren(t.makeDir("empty"));
    QVERIFY(list.ok);
    QVERIFY(list.entries.isEmpty());
  }

  // A folder with mode 0 cannot be read. The listing fails with EACCES instead of passing as
  // empty, and deleteTree reports failure and leaves the content in place.
  void unreadableFolderIsAFailure() {
    // Root ignores the permission bits, so the folder would stay readable and the checks would
    // prove nothing.
    if (TestSupport::runningAsRoot()) QSKIP("running as root, which ignores folder permissions");
    TempTree t;
    t.makeFile("locked/inside.txt");
    ::chmod(QFile::encodeName(t.path("locked")).constData(), 0);
    const platform::Listing list = platform::listChildren(t.path("locked"));
    QVERIFY(!list.ok);
    QCOMPARE(list.error, EACCES);
    QVERIFY(!parChemin::deleteTree(t.path("locked")));
    ::chmod(QFile::encodeName(t.path("locked")).constData(), 0700);
    // The file inside is still there once the folder's permissions are given back.
    QVERIFY(QFile::exists(t.path("locked/inside.txt")));
  }

  // A missing path and a path naming a regular file both fail to list.
  void missingFolderIsAFailure() {
    TempTree t;
    QVERIFY(!platform::listChildren(t.path("none")).ok);
    t.makeFile("file");
    QVERIFY(!platform::listChildren(t.path("file")).ok);
  }

  // deleteTree removes a whole tree containing hidden files, nested folders, a name with a newline
  // and quotes, and a broken link. It also holds a folder whose name is built by decodeName from
  // raw bytes and created through encodeName.
  void deleteTreeRemovesEverything() {
    TempTree t;
    t.makeFile("top/a.txt");
    t.makeFile("top/.h");
    t.makeFile("top/sub/deeper/x");
    t.makeFile("top/sub/-n\nq'\"");
    t.makeLink("top/sub/broken", t.path("gone"));
    const QString odd = t.path("top/") + platform::decodeName("caf\xe9");
    QCOMPARE(::mkdir(platform::encodeName(odd).constData(), 0755), 0);
    QString error;
    QVERIFY2(parChemin::deleteTree(t.path("top"), &error), qPrintable(error));
    QVERIFY(!platform::exists(t.path("top")));
  }

  // Links inside the deleted folder are removed as links, so neither the linked folder nor the
  // linked file loses anything.
  void deleteTreeNeverEntersALinkedFolder() {
    TempTree t;
    t.makeFile("precious/keep.txt", "keep");
    t.makeFile("precious/sub/keep2.txt", "keep");
    t.makeFile("victim/own.txt");
    t.makeLink("victim/link-to-precious", t.path("precious"));
    t.makeLink("victim/link-to-file", t.path("precious/keep.txt"));
    QVERIFY(parChemin::deleteTree(t.path("victim")));
    QVERIFY(!platform::exists(t.path("victim")));
    QCOMPARE(listedNames(t.path("precious")), (QStringList{"keep.txt", "sub"}));
    QCOMPARE(listedNames(t.path("precious/sub")), QStringList{"keep2.txt"});
  }

  // Deleting a path that is itself a link to a folder removes only the link, and the target's
  // content survives.
  void deleteOfALinkToAFolderDeletesTheLinkOnly() {
    TempTree t;
    t.makeFile("precious/keep.txt");
    t.makeLink("ld", t.path("precious"));
    QVERIFY(parChemin::deleteTree(t.path("ld")));
    QVERIFY(!platform::exists(t.path("ld")));
    QVERIFY(QFile::exists(t.path("precious/keep.txt")));
    t.makeLink("ld2", t.path("precious"));
    QVERIFY(parChemin::deleteTree(t.path("ld2")));
    QVERIFY(QFile::exists(t.path("precious/keep.txt")));
  }

  // A final "/" makes the kernel follow a link even under lstat: the link
  // named that way is still the link, never the folder it points to.
  void trailingSlashOnALinkNamesTheLink() {
    TempTree t;
    t.makeFile("precious/keep.txt");
    t.makeLink("ld", t.path("precious"));
    // Even with the trailing slash, ld/ is reported as a link and not as a folder.
    QVERIFY(platform::isSymLink(t.path("ld/")));
    QVERIFY(!platform::isFolder(t.path("ld/"), false));
    // Deleting through ld/ removes the link and nothing of precious.
    QVERIFY(parChemin::deleteTree(t.path("ld/")));
    QVERIFY(!platform::exists(t.path("ld")));
    QVERIFY(QFile::exists(t.path("precious/keep.txt")));
    t.makeLink("ld2", t.path("precious"));
    QVERIFY(parChemin::deleteTree(t.path("ld2/")));
    QVERIFY(QFile::exists(t.path("precious/keep.txt")));
    // Setting a date through ld3/ must leave the linked folder's date unchanged. The date of
    // 1000000 seconds after the epoch differs from a freshly made folder's date, so any change
    // would show.
    const QDateTime before = platform::modificationDate(t.path("precious"), false);
    t.makeLink("ld3", t.path("precious"));
    parChemin::setModificationDate(t.path("ld3/"), QDateTime::fromSecsSinceEpoch(1000000));
    QCOMPARE(platform::modificationDate(t.path("precious"), false), before);
  }

  // DossierFige makes top/stuck refuse deletions. The delete reports failure because the broken
  // link inside remains, yet it still removes what it can, such as top/a.txt.
  void deleteThatLeavesABrokenLinkReportsFailure() {
    TempTree t;
    t.makeFile("top/a.txt");
    t.makeLink("top/stuck/broken", t.path("gone"));
    DossierFige frozen(t.path("top/stuck"));
    if (!frozen.ok()) QSKIP("cannot make a folder refuse deletions here (root without the immutable attribute)");
    QVERIFY(!parChemin::deleteTree(t.path("top")));
    QVERIFY(platform::isBrokenLink(t.path("top/stuck/broken")));
    QVERIFY(!platform::exists(t.path("top/a.txt")));  // what could go is gone
  }

  // The first delete removes the broken link itself, not its missing target. The second finds
  // nothing and returns false, so an absent item never counts as deleted.
  void deleteOfAMissingItemIsNoSuccess() {
    TempTree t;
    const QString link = t.makeLink("broken", t.path("gone"));
    QVERIFY(parChemin::deleteTree(link));
    QVERIFY(!platform::exists(link));
    QVERIFY(!parChemin::deleteTree(link));
  }

  // The root is refused whether written with one slash or two. Paths ending in .. or . are refused
  // as well, and keep survives both attempts.
  void deleteTreeRefusesTheRoot() {
    QVERIFY(!parChemin::deleteTree("/"));
    QVERIFY(!parChemin::deleteTree("//"));
    TempTree t;
    t.makeFile("a/b/keep");
    QVERIFY(!parChemin::deleteTree(t.path("a/b/..")));
    QVERIFY(!parChemin::deleteTree(t.path("a/b/.")));
    QVERIFY(QFile::exists(t.path("a/b/keep")));
  }

  // deleteTreeAt: an item of an open folder, by a walk that never follows a
  // link; what it stops or fails on stays in place.
  void deleteTreeAtRemovesThroughTheDescriptor() {
    TempTree t;
    t.makeFile("precious/keep.txt", "keep");
    t.makeFile("top/m/a.txt");
    t.makeFile("top/m/.h");
    t.makeFile("top/m/sub/deeper/x");
    t.makeLink("top/m/sub/to-precious", t.path("precious"));
    t.makeLink("top/m/broken", t.path("gone"));
    QCOMPARE(::mkfifo(QFile::encodeName(t.path("top/m/tube")).constData(), 0644), 0);
    t.makeFile("top/f.txt");
    t.makeLink("top/ld", t.path("precious"));
    const int fd = ::open(QFile::encodeName(t.path("top")).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    QString error;
    // A tree holding a fifo, a link to an outside folder and a broken link is removed whole, and
    // precious stays untouched.
    QCOMPARE(platform::deleteTreeAt(fd, "m", t.path("top/m"), {}, &error), platform::DeleteOutcome::Gone);
    QCOMPARE(platform::deleteTreeAt(fd, "f.txt", t.path("top/f.txt")), platform::DeleteOutcome::Gone);
    QCOMPARE(platform::deleteTreeAt(fd, "ld", t.path("top/ld")), platform::DeleteOutcome::Gone);
    // An absent name gives Gone, whereas deleteTree by path returns false for a missing item.
    QCOMPARE(platform::deleteTreeAt(fd, "absent", t.path("top/absent")), platform::DeleteOutcome::Gone);
    QCOMPARE(listedNames(t.path("top")), QStringList{});
    QCOMPARE(listedNames(t.path("precious")), QStringList{"keep.txt"});
    // The stop test: asked before each item, what is left stays.
    t.makeFile("top/n/1");
    t.makeFile("top/n/2");
    t.makeFile("top/n/3");
    // The counter returns true from its third call on. Two of the three files remain afterwards,
    // so the delete stopped after removing a single file.
    int items = 0;
    QCOMPARE(platform::deleteTreeAt(fd, "n", t.path("top/n"), [&] { return ++items > 2; }, &error),
             platform::DeleteOutcome::Stopped);
    QCOMPARE(listedNames(t.path("top/n")).size(), 2);
    // A stop test that is true at once leaves the folder itself in place and still gives Stopped.
    QCOMPARE(platform::deleteTreeAt(fd, "n", t.path("top/n"), [] { return true; }), platform::DeleteOutcome::Stopped);
    QVERIFY(platform::exists(t.path("top/n")));
    ::close(fd);
  }

  // With top/m/a frozen, the delete fails. The error names the file that could not go, and that
  // file stays in place.
  void deleteTreeAtEndsAtTheFirstError() {
    TempTree t;
    t.makeFile("top/m/a/x");
    t.makeFile("top/m/b/y");
    DossierFige frozen(t.path("top/m/a"));
    if (!frozen.ok()) QSKIP("cannot make a folder refuse deletions here (root without the immutable attribute)");
    const int fd = ::open(QFile::encodeName(t.path("top")).constData(), O_RDONLY | O_DIRECTORY);
    QString error;
    QCOMPARE(platform::deleteTreeAt(fd, "m", t.path("top/m"), {}, &error), platform::DeleteOutcome::Failed);
    ::close(fd);
    QVERIFY2(error.contains(t.path("top/m/a/x")), qPrintable(error));
    QVERIFY(QFile::exists(t.path("top/m/a/x")));
  }

  // Another program exchanges the folder being deleted with an outside one
  // between the delete's look at it and the walk's open of its name: the
  // walk finds the outside folder there and deletes nothing of it, nor of the
  // folder moved away. The same for the three ways into the delete.
  void deleteNeverWalksAFolderSwappedInAfterItsCheck_data() {
    // Each row takes one of the three ways into the delete: a PlacedItem, a path, or a name under
    // an open folder.
    QTest::addColumn<QString>("voie");
    QTest::newRow("row item") << "placed";
    QTest::newRow("path") << "path";
    QTest::newRow("open folder") << "at";
  }
  void deleteNeverWalksAFolderSwappedInAfterItsCheck() {
    QFETCH(QString, voie);
    TempTree t;
    t.makeFile("d/top/a.txt", "a");
    t.makeFile("d/top/sub/x", "x");
    t.makeFile("outside/keep.txt", "keep");
    t.makeFile("outside/sub/precious.txt", "precious");
    const QString top = t.path("d/top");
    // The placed item is taken before the hook is set, from the folder as it stands before the
    // swap.
    const platform::PlacedItem placed(top, platform::placeOf(top));
    QVERIFY(placed.ok());
    QMap<QByteArray, QByteArray> apres;
    int appels = 0;
    // The hook runs at the DeleteWalk step. On its first call, for top, it swaps d/top and outside
    // in one rename and records the tree right after.
    platform::detail::setStepHook(platform::detail::Step::DeleteWalk, [&](const platform::detail::StepAt& at) {
      // Later calls are only counted, and the test requires that there be none.
      if (++appels > 1 || at.name != "top") return;
      QCOMPARE(::renameat2(AT_FDCWD, QFile::encodeName(top).constData(), AT_FDCWD,
                           QFile::encodeName(t.path("outside")).constData(), RENAME_EXCHANGE),
               0);
      // This snapshot is the reference, so anything deleted after the swap would make the final
      // comparison fail.
      apres = TestSupport::treeState(t.root());
    });
    bool supprime = false;
    if (voie == "placed") {
      supprime = platform::deleteTree(placed);
    } else if (voie == "path") {
      supprime = parChemin::deleteTree(top);
    } else {
      // An O_PATH descriptor of d is enough to name top under it.
      const int fd = ::open(QFile::encodeName(t.path("d")).constData(), O_PATH | O_DIRECTORY);
      supprime = platform::deleteTreeAt(fd, "top", top) == platform::DeleteOutcome::Gone;
      ::close(fd);
    }
    // The hook is cleared before the checks, because a failing check returns from the test and
    // would leave the hook set for the next rows.
    platform::detail::setStepHook({});
    QCOMPARE(appels, 1);
    QVERIFY(!supprime);
    QCOMPARE(TestSupport::treeState(t.root()), apres);
    // After the exchange, d/top holds the former outside folder, whose file must still be there.
    QCOMPARE(TestSupport::readFile(t.path("d/top/sub/precious.txt")), QByteArray("precious"));
  }

  // Deeper than a recursive delete's stack, on a thread with a small stack.
  void deleteTreeAtAnyDepth() {
    TempTree t;
    // Builds 3000 levels, each holding a folder d and a file f, one level at a time from
    // descriptors.
    const int niveaux = 3000;
    int fd = ::open(QFile::encodeName(t.makeDir("top")).constData(), O_RDONLY | O_DIRECTORY);
    const int top = fd;
    for (int i = 0; i < niveaux; ++i) {
      QCOMPARE(::mkdirat(fd, "d", 0755), 0);
      const int f = ::openat(fd, "f", O_CREAT | O_WRONLY, 0644);
      ::close(f);
      const int suivant = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
      // Top stays open for the delete. Every other level's descriptor is closed once the next is
      // open, so at most three are held at once.
      if (fd != top) ::close(fd);
      fd = suivant;
    }
    ::close(fd);
    platform::DeleteOutcome fin = platform::DeleteOutcome::Failed;
    // The delete runs on a thread with a 256 KiB stack. fin is written there and read only after
    // wait returns.
    QThread* th = QThread::create([&] { fin = platform::deleteTreeAt(top, "d", t.path("top/d")); });
    th->setStackSize(256 * 1024);
    th->start();
    QVERIFY(th->wait(120000));
    delete th;
    ::close(top);
    QCOMPARE(fin, platform::DeleteOutcome::Gone);
    // Only the top level's own f remains; the whole chain under d is gone.
    QCOMPARE(listedNames(t.path("top")), QStringList{"f"});
  }
};

QTEST_MAIN(TstPlatformTree)
#include "tst_platform_tree.moc"
