#include <QDir>
#include <QtTest>

#include "platform/ItemInfo.h"
#include "platform/Listing.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"
#include "util/RecursiveDelete.h"

using namespace Fncts;

namespace {
// The system's operations, with some items made to stay or to be refused,
// and every deletion recorded in order.
struct Scripted {
  QStringList stays;    // deleted without error, yet still there
  QStringList refused;  // the system refuses with an error
  QStringList attempts; // names, in order
  QStringList listed;   // folders entered
  DeleteOps ops(const QString& top) {
    DeleteOps sys = OperationsSuppressionSysteme(top);
    return {[this, sys](const QString& f) {
              listed << QFileInfo(f).fileName();
              return sys.list(f);
            },
            [this, sys](const QString& p) {
              const QString n = QFileInfo(p).fileName();
              attempts << n;
              if (refused.contains(n)) return false;
              if (stays.contains(n)) return true;
              return sys.remove(p);
            },
            sys.exists};
  }
};
}  // namespace

class TstRecursiveDelete : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { ArretUrg = false; }

  void fileAndEmptyFolder() {
    TestSupport::TempTree t;
    const QString f = t.makeFile("f.txt", "x");
    const QString d = t.makeDir("empty");
    QVERIFY(!RemoveFileOrFolder(f, false));
    QVERIFY(!RemoveFileOrFolder(d, false));
    QVERIFY(!platform::exists(f));
    QVERIFY(!platform::exists(d));
  }

  void deepTreeWithLinksNeverEntersThem() {
    TestSupport::TempTree t;
    const QString keep = t.makeFile("outside/keep.txt", "precious");
    t.makeFile("victim/a/b/c.txt");
    t.makeFile("victim/.hidden");
    t.makeLink("victim/a/to-outside", t.path("outside"));
    t.makeLink("victim/a/to-file", keep);
    t.makeLink("victim/broken", t.path("nowhere"));
    QVERIFY(!RemoveFileOrFolder(t.path("victim"), false));
    QVERIFY(!platform::exists(t.path("victim")));
    QVERIFY(platform::exists(keep));
  }

  void linkToFolderAsItemIsDeletedAsLink() {
    TestSupport::TempTree t;
    const QString keep = t.makeFile("outside/keep.txt");
    const QString lk = t.makeLink("lk", t.path("outside"));
    QVERIFY(!RemoveFileOrFolder(lk, false));
    QVERIFY(!platform::exists(lk));
    QVERIFY(platform::exists(keep));
  }

  void refusedNames() {
    TestSupport::TempTree t;
    t.makeFile("haut/garder", "G");
    t.makeFile("haut/sous/f", "F");
    QVERIFY(RemoveFileOrFolder(t.path("haut/sous/.."), false));
    QVERIFY(RemoveFileOrFolder(t.path("haut/sous/."), false));
    QVERIFY(RemoveFileOrFolder(t.path("haut/sous/./"), false));
    QVERIFY(RemoveFileOrFolder(QString(), true));
    QVERIFY(RemoveFileOrFolder("/", false));
    QVERIFY(!ArretUrg);
    QVERIFY(platform::exists(t.path("haut/garder")));
    QVERIFY(platform::exists(t.path("haut/sous/f")));
    QVERIFY(!RemoveFileOrFolder(t.path("haut/absent"), false));
  }

  void finalSlashOnALinkNamesTheLink() {
    TestSupport::TempTree t;
    const QString keep = t.makeFile("garder/precieux", "P");
    const QString lk = t.makeLink("lien", t.path("garder"));
    QVERIFY(!RemoveFileOrFolder(lk + "/", false));
    QVERIFY(!platform::exists(lk));
    QVERIFY(platform::exists(keep));
    const QString d = t.makeDir("vide");
    QVERIFY(!RemoveFileOrFolder(d + "//", false));
    QVERIFY(!platform::exists(d));
  }

  void stopFlag_data() {
    QTest::addColumn<bool>("stoppable");
    QTest::newRow("stoppable") << true;
    QTest::newRow("not stoppable") << false;
  }
  void stopFlag() {
    QFETCH(bool, stoppable);
    TestSupport::TempTree t;
    const QString d = t.makeDir("D");
    t.makeFile("D/x");
    ArretUrg = true;
    QCOMPARE(RemoveFileOrFolder(d, stoppable), stoppable);
    QCOMPARE(platform::exists(d), stoppable);
    QVERIFY(ArretUrg);
  }

  // A folder with files a, b, c and folders X, Y; b stays after its deletion.
  void fileThatStaysSkipsSubfolders() {
    TestSupport::TempTree t;
    for (const char* f : {"R/a", "R/b", "R/c", "R/X/x1", "R/Y/y1"}) t.makeFile(f);
    Scripted s;
    s.stays = {"b"};
    QVERIFY(RemoveFileOrFolderAvec(t.path("R"), true, s.ops(t.path("R"))));
    QCOMPARE(s.attempts, (QStringList{"a", "b", "c", "R"}));
    QVERIFY(!platform::exists(t.path("R/a")));
    QVERIFY(!platform::exists(t.path("R/c")));
    QVERIFY(platform::exists(t.path("R/X/x1")));
    QVERIFY(platform::exists(t.path("R/Y/y1")));
    QVERIFY(platform::exists(t.path("R")));
    QVERIFY(!ArretUrg);  // nothing raised an error
  }

  void failingSubfolderStopsTheLevel() {
    TestSupport::TempTree t;
    for (const char* f : {"R/f1", "R/X/x1", "R/X/x2", "R/Y/y1", "R/Z/z1"}) t.makeFile(f);
    Scripted s;
    s.stays = {"x1"};
    QVERIFY(RemoveFileOrFolderAvec(t.path("R"), false, s.ops(t.path("R"))));
    QVERIFY(!platform::exists(t.path("R/f1")));
    QVERIFY(!platform::exists(t.path("R/X/x2")));  // every file of X got its deletion
    QVERIFY(platform::exists(t.path("R/Y/y1")));
    QVERIFY(platform::exists(t.path("R/Z/z1")));
    QCOMPARE(s.listed, (QStringList{"R", "X"}));
    QVERIFY(platform::exists(t.path("R")));
  }

  void refusedFileRaisesTheStopFlag() {
    TestSupport::TempTree t;
    for (const char* f : {"R/a", "R/S/p", "R/S/q", "R/S/r", "R/T/t1", "R/U/u1"}) t.makeFile(f);
    Scripted s;
    s.refused = {"q"};
    QVERIFY(RemoveFileOrFolderAvec(t.path("R"), true, s.ops(t.path("R"))));
    QVERIFY(ArretUrg);
    QVERIFY(!platform::exists(t.path("R/S/p")));
    QVERIFY(platform::exists(t.path("R/S/r")));  // listed after q: not attempted
    QVERIFY(!s.attempts.contains("r"));
    QVERIFY(platform::exists(t.path("R/T/t1")));  // the enclosing level stops too
    QVERIFY(platform::exists(t.path("R/U/u1")));
    QVERIFY(platform::exists(t.path("R")));
  }

  void refusedFileNotStoppableLeavesFlag() {
    TestSupport::TempTree t;
    t.makeFile("R/a");
    Scripted s;
    s.refused = {"a"};
    QVERIFY(RemoveFileOrFolderAvec(t.path("R"), false, s.ops(t.path("R"))));
    QVERIFY(!ArretUrg);
  }

  void unreadableFolderIsAFailure() {
    TestSupport::TempTree t;
    t.makeFile("R/S/s1");
    DeleteOps ops = OperationsSuppressionSysteme(t.path("R"));
    auto sys = ops.list;
    ops.list = [sys](const QString& f) {
      if (f.endsWith("/S")) return platform::Listing{false, EACCES, {}};
      return sys(f);
    };
    QVERIFY(RemoveFileOrFolderAvec(t.path("R"), true, ops));
    QVERIFY(ArretUrg);
    QVERIFY(platform::exists(t.path("R/S/s1")));
  }

  // Another program swaps a folder of the tree for a link to a folder outside
  // (holding files of the same names) just before it is listed, or after it
  // was listed and before its files go: nothing outside is touched.
  void folderSwappedForALink_data() {
    QTest::addColumn<bool>("afterListing");
    QTest::newRow("before it is listed") << false;
    QTest::newRow("after it was listed") << true;
  }
  void folderSwappedForALink() {
    QFETCH(bool, afterListing);
    TestSupport::TempTree t;
    for (const char* f : {"R/S/p", "R/S/q", "dehors/p", "dehors/q"}) t.makeFile(f, "x");
    bool fait = false;
    auto echanger = [&] {
      if (fait) return;
      fait = true;
      QVERIFY(QDir().rename(t.path("R/S"), t.path("ailleurs")));
      t.makeLink("R/S", t.path("dehors"));
    };
    DeleteOps ops = OperationsSuppressionSysteme(t.path("R"));
    auto list = ops.list;
    auto remove = ops.remove;
    ops.list = [&, list](const QString& f) {
      if (!afterListing && f.endsWith("/S")) echanger();
      return list(f);
    };
    ops.remove = [&, remove](const QString& p) {
      if (afterListing && p.endsWith("/S/p")) echanger();
      return remove(p);
    };
    QVERIFY(RemoveFileOrFolderAvec(t.path("R"), false, ops));  // reported as failed
    QVERIFY(fait);
    QCOMPARE(TestSupport::listedNames(t.path("dehors")), (QStringList{"p", "q"}));
  }

  // Swaps above the tree while it is being deleted: the folder holding the
  // item replaced by a link to a folder outside holding the same names, or
  // the item itself replaced by another folder of the same names. What the
  // swap put there is never touched: the deletion goes on in the folder
  // first met, or fails.
  void swappedAboveTheTree_data() {
    QTest::addColumn<bool>("itemItself");
    QTest::newRow("the folder holding the item, for a link") << false;
    QTest::newRow("the item, for another folder") << true;
  }
  void swappedAboveTheTree() {
    QFETCH(bool, itemItself);
    TestSupport::TempTree t;
    for (const char* f : {"haut/R/a", "haut/R/S/s", "haut/R/T/t", "dehors/R/a", "dehors/R/S/s", "dehors/R/T/t"})
      t.makeFile(f, "x");
    const QString arrivee = itemItself ? t.path("haut/R") : t.path("dehors");
    bool fait = false;
    auto echanger = [&] {
      fait = true;
      if (itemItself) {
        QVERIFY(QDir().rename(t.path("haut/R"), t.path("haut/R-premier")));
        for (const char* n : {"haut/R/a", "haut/R/S/s", "haut/R/T/t"}) t.makeFile(n, "x");
      } else {
        QVERIFY(QDir().rename(t.path("haut"), t.path("haut-premier")));
        t.makeLink("haut", t.path("dehors"));
      }
    };
    DeleteOps ops = OperationsSuppressionSysteme(t.path("haut/R"));
    auto list = ops.list;
    ops.list = [&, list](const QString& f) {
      if (!fait && f.endsWith("/S")) echanger();
      return list(f);
    };
    const auto avant = TestSupport::treeState(arrivee);
    const bool echec = RemoveFileOrFolderAvec(t.path("haut/R"), false, ops);
    QVERIFY(fait);
    QCOMPARE(TestSupport::treeState(arrivee), avant);
    // The folder holding the item was held: the item first met is gone.
    if (!itemItself) {
      QVERIFY(!echec);
      QVERIFY(!platform::exists(t.path("haut-premier/R")));
    }
  }

  void brokenLinkThatStaysIsAFailure() {
    TestSupport::TempTree t;
    t.makeLink("R/broken", t.path("nowhere"));
    Scripted s;
    s.stays = {"broken"};
    QVERIFY(RemoveFileOrFolderAvec(t.path("R"), false, s.ops(t.path("R"))));
    QVERIFY(platform::exists(t.path("R/broken")));
  }
};

QTEST_GUILESS_MAIN(TstRecursiveDelete)
#include "tst_recursivedelete.moc"
