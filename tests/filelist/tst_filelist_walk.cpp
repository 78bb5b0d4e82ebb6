// The drop run's expansion on real temporary trees: depth, sub-folders,
// hidden items, links (kept, resolved, broken, cyclic), stop, bad entries.
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>

#include "mainwindow/filelist/DropWalk.h"
#include "platform/NameCodec.h"
#include "platform/TestSteps.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;

namespace {

// Results as paths relative to the tree, a folder marked with "/", a link with "@".
QStringList relatifs(const DropRunResult& r, const QString& root) {
  QStringList out;
  for (const DropElement& e : r.elts) {
    QString p = e.chemin;
    if (p.startsWith(root + "/")) p = p.mid(root.size() + 1);
    else if (p == root) p = ".";
    if (e.doss) p += "/";
    if (e.alias) p += "@";
    out << p;
  }
  return out;
}

// a/ f1, .cachee, g (listed in .hidden), s1/ { f2, s2/ { f3, s3/ { f4 } } }
void arbre(TempTree& t) {
  t.makeFile("a/f1");
  t.makeFile("a/.cachee");
  t.makeFile("a/g");
  t.makeFile("a/.hidden", "g\n");
  t.makeFile("a/s1/f2");
  t.makeFile("a/s1/s2/f3");
  t.makeFile("a/s1/s2/s3/f4");
}

}  // namespace

class TstFileListWalk : public QObject {
  Q_OBJECT
 private slots:
  void depthAndOptions_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("ssDoss");
    QTest::addColumn<bool>("invis");
    QTest::addColumn<QStringList>("attendu");
    QTest::newRow("depth 0, files only") << 0 << false << false << QStringList{"a/", "a/f1"};
    QTest::newRow("depth 0, with sub-folders") << 0 << true << false << QStringList{"a/", "a/f1", "a/s1/"};
    QTest::newRow("depth 0, hidden too")
        << 0 << false << true << QStringList{"a/", "a/.cachee", "a/.hidden", "a/f1", "a/g"};
    QTest::newRow("depth 2, files only")
        << 2 << false << false << QStringList{"a/", "a/f1", "a/s1/f2", "a/s1/s2/f3"};
    QTest::newRow("depth 2, sub-folders, depth first")
        << 2 << true << false
        << QStringList{"a/", "a/f1", "a/s1/", "a/s1/f2", "a/s1/s2/", "a/s1/s2/f3", "a/s1/s2/s3/"};
    QTest::newRow("depth 2, sub-folders and hidden")
        << 2 << true << true
        << QStringList{"a/",         "a/.cachee",  "a/.hidden",  "a/f1",       "a/g",
                       "a/s1/",      "a/s1/f2",    "a/s1/s2/",   "a/s1/s2/f3", "a/s1/s2/s3/"};
  }
  void depthAndOptions() {
    QFETCH(int, depth);
    QFETCH(bool, ssDoss);
    QFETCH(bool, invis);
    QFETCH(QStringList, attendu);
    TempTree t;
    arbre(t);
    DropOptions o;
    o.depth = depth;
    o.listSsDoss = ssDoss;
    o.listInvis = invis;
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run({t.path("a")}, o, arret);
    QCOMPARE(relatifs(r, t.root()), attendu);
    QVERIFY(!r.errGen);
    QCOMPARE(r.beeps, 0);
    QCOMPARE(r.derEltSelect, t.path("a"));
  }

  void hiddenFlags() {
    TempTree t;
    arbre(t);
    DropOptions o;
    o.depth = 0;
    o.listInvis = true;
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run({t.path("a")}, o, arret);
    QHash<QString, DropElement> par;
    for (const auto& e : r.elts) par.insert(e.chemin, e);
    QVERIFY(par.value(t.path("a/g")).invisible);
    QVERIFY(par.value(t.path("a/.cachee")).invisible);
    QVERIFY(!par.value(t.path("a/f1")).invisible);
  }

  // The walk reads each folder's ".hidden": one that is a pipe, a link to a
  // device or far too large lists nothing, and the walk goes on at once.
  void aHiddenListThatIsNoPlainFileListsNothing_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("far too large") << "large";
  }
  void aHiddenListThatIsNoPlainFileListsNothing() {
    QFETCH(QString, list);
    TempTree t;
    t.makeFile("a/f1");
    t.makeFile("a/s/f2");
    for (const char* d : {"a", "a/s"}) {
      const QByteArray h = QFile::encodeName(t.path(QString(d) + "/.hidden"));
      if (list == "fifo") QCOMPARE(::mkfifo(h.constData(), 0644), 0);
      if (list == "zero") QCOMPARE(::symlink("/dev/zero", h.constData()), 0);
      if (list == "large") {
        t.makeFile(QString(d) + "/.hidden", "f1\nf2\n");
        QCOMPARE(::truncate(h.constData(), qint64(1) << 30), 0);
      }
    }
    DropOptions o;
    o.depth = 1;
    std::atomic<bool> arret{false};
    // Walked, and named: a named element reads its folder's list too.
    const DropRunResult r = ThreadDropElts_Run({t.path("a"), t.path("a/f1")}, o, arret);
    QCOMPARE(relatifs(r, t.root()), (QStringList{"a/", "a/f1", "a/s/f2", "a/f1"}));
    for (const DropElement& e : r.elts) QVERIFY(!e.invisible);
    QVERIFY(!EltInvisible(t.path("a/f1")));
  }

  void queuedHiddenItemIsAlwaysTaken() {
    TempTree t;
    const QString f = t.makeFile(".secret");
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run({f}, DropOptions{}, arret);
    QCOMPARE(r.elts.size(), size_t(1));
    QVERIFY(r.elts[0].invisible);
  }

  // Elements named one by one (a file manager's "Open with"): each is looked
  // up in its folder, found once and held for the run, whose ".hidden" is read
  // once for all of them, whatever order the folders come in; each carries its
  // own lstat, the folder it was found in and its hidden state.
  void namedElementsShareTheirFolder() {
    TempTree t;
    QStringList queue;
    for (int i = 0; i < 20; ++i) queue << t.makeFile(QString("a/f%1").arg(i)) << t.makeFile(QString("b/h%1").arg(i));
    queue << t.makeFile("a/g") << t.makeFile("a/.point") << t.makeFile("b/g");
    t.makeFile("a/.hidden", "g\nf3\n");
    t.makeFile("b/.hidden", "h7\n");
    queue << t.path("a/absent") << t.path("c/absent");
    QHash<QString, int> tenus, listes;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (at.step == platform::detail::Step::FolderHold) ++tenus[QFile::decodeName(at.name)];
      if (at.step == platform::detail::Step::RegularFileOpen && at.name == ".hidden") ++listes[QString()];
    });
    const auto sansCrochet = qScopeGuard([] { platform::detail::setStepHook({}); });
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run(std::vector<QString>(queue.begin(), queue.end()), DropOptions{}, arret);
    QCOMPARE(tenus.value(t.path("a")), 1);
    QCOMPARE(tenus.value(t.path("b")), 1);
    QCOMPARE(listes.value(QString()), 2);
    QCOMPARE(r.elts.size(), size_t(queue.size() - 2));
    QCOMPARE(r.beeps, 2);
    QVERIFY(r.errGen);
    const QSet<QString> caches{t.path("a/g"), t.path("a/.point"), t.path("a/f3"), t.path("b/h7")};
    for (const DropElement& e : r.elts) {
      const platform::ItemPlace vu = platform::placeOf(e.chemin);
      QVERIFY2(e.info.exists && e.info.isFile && !e.doss && !e.alias, qPrintable(e.chemin));
      QVERIFY(e.info.identity().matches(vu.item));
      QVERIFY(e.dossier.matches(vu.folder));
      QCOMPARE(e.invisible, caches.contains(e.chemin));
    }
  }

  // A folder swapped for another while its elements are read: those read
  // after the swap stay paired with the folder held and its own items, never
  // the new folder with an item of the old (their rows then read as vanished).
  void namedElementsKeepTheFolderHeld() {
    TempTree t;
    const QString f = t.makeFile("a/f"), g = t.makeFile("a/g");
    int appels = 0;
    bool echange = false;
    // Asked before each element: the folder goes after the first.
    const DropRunResult r = ThreadDropElts_Run({f, g}, DropOptions{}, [&] {
      if (++appels == 2) {
        echange = QDir().rename(t.path("a"), t.path("a-ancien"));
        t.makeFile("a/g", "autre");
      }
      return false;
    });
    QVERIFY(echange);
    QCOMPARE(r.elts.size(), size_t(2));
    const platform::ItemPlace ancien = platform::placeOf(t.path("a-ancien/g"));
    const platform::ItemPlace nouveau = platform::placeOf(g);
    QVERIFY(r.elts[1].dossier.matches(ancien.folder));
    QVERIFY(r.elts[1].info.identity().matches(ancien.item));
    QVERIFY(!r.elts[1].dossier.matches(nouveau.folder));
  }

  void folderWithoutContents() {
    TempTree t;
    arbre(t);
    DropOptions o;
    o.contDoss = false;
    std::atomic<bool> arret{false};
    QCOMPARE(relatifs(ThreadDropElts_Run({t.path("a")}, o, arret), t.root()), QStringList{"a/"});
  }

  void linksKeptResolvedOrBroken() {
    TempTree t;
    t.makeFile("cible/x");
    t.makeFile("d/f");
    t.makeLink("d/vers-x", t.path("cible/x"));
    t.makeLink("d/vers-rien", t.path("absent"));
    DropOptions o;
    o.depth = 0;
    std::atomic<bool> arret{false};
    // Resolved: the target stands for the link; a broken link stays a link.
    QCOMPARE(relatifs(ThreadDropElts_Run({t.path("d")}, o, arret), t.root()),
             (QStringList{"d/", "d/f", "d/vers-rien@", "cible/x"}));
    o.aliasOrg = true;
    QCOMPARE(relatifs(ThreadDropElts_Run({t.path("d")}, o, arret), t.root()),
             (QStringList{"d/", "d/f", "d/vers-rien@", "d/vers-x@"}));
  }

  // Each element carries what an lstat of its own path reads (a resolved link: its
  // target's; a kept link: the link's), so its first preview need not read it again,
  // and the identity of the folder that holds it: what its row will act on.
  void elementsCarryTheirOwnInformation() {
    TempTree t;
    const QString verr = t.makeFile("d/verr");
    QVERIFY(QFile::setPermissions(verr, QFile::ReadOwner));
    t.makeFile("d/s/f");
    t.makeFile("cible/x");
    t.makeLink("d/vers-x", t.path("cible/x"));
    t.makeLink("d/vers-s", t.path("d/s"));
    for (bool aliasOrg : {false, true}) {
      DropOptions o;
      o.listSsDoss = true;
      o.aliasOrg = aliasOrg;
      std::atomic<bool> arret{false};
      const DropRunResult r = ThreadDropElts_Run({t.path("d")}, o, arret);
      QVERIFY(r.elts.size() >= 5);
      for (const DropElement& e : r.elts) {
        const platform::QuickStat lu = platform::quickStat(platform::encodeName(e.chemin));
        QVERIFY2(e.info.exists, qPrintable(e.chemin));
        QVERIFY(e.dossier.matches(platform::placeOf(e.chemin).folder));
        if (e.alias) {
          QVERIFY(e.info.isLink);
          QVERIFY(e.info.identity().matches(lu.identity()));
          continue;
        }
        QVERIFY(e.info.identity().matches(lu.identity()));
        QCOMPARE(e.info.isFolder, e.doss);
        QCOMPARE(e.info.isLocked, e.chemin == verr);
        QCOMPARE(e.info.mtimeSec, lu.mtimeSec);
        QCOMPARE(e.info.mtimeNsec, lu.mtimeNsec);
      }
    }
  }

  void linkCycleIsNotFollowed() {
    TempTree t;
    t.makeFile("top/f");
    t.makeFile("top/sub/g");
    t.makeLink("top/sub/boucle", t.path("top"));
    t.makeLink("top/sub/soi", "soi");  // a link to itself: broken
    DropOptions o;
    o.depth = 9999;
    o.listSsDoss = true;
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run({t.path("top")}, o, arret);
    // The loop back to "top" gives one folder entry (refused later as a duplicate), never a descent.
    QCOMPARE(relatifs(r, t.root()),
             (QStringList{"top/", "top/f", "top/sub/", "top/", "top/sub/g", "top/sub/soi@"}));
  }

  void deepTreeWithinLimits() {
    TempTree t;
    QString rel = "p";
    for (int i = 0; i < 60; ++i) rel += "/d";
    t.makeFile(rel + "/feuille");
    DropOptions o;
    o.depth = 9999;
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run({t.path("p")}, o, arret);
    QCOMPARE(r.elts.size(), size_t(2));
    QCOMPARE(r.elts.back().chemin, t.path(rel + "/feuille"));
  }

  void emptyAndVanishedEntries() {
    TempTree t;
    const QString f = t.makeFile("f");
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run({QString(), f, t.path("parti")}, DropOptions{}, arret);
    QCOMPARE(r.elts.size(), size_t(1));
    QVERIFY(r.errGen);
    QCOMPARE(r.beeps, 2);
    QCOMPARE(r.derEltSelect, f);
  }

  void unreadableFolderIsAFailure() {
    if (TestSupport::runningAsRoot()) QSKIP("root reads every folder");
    TempTree t;
    t.makeFile("a/f");
    t.makeFile("a/ferme/x");
    QFile::setPermissions(t.path("a/ferme"), QFile::WriteOwner);
    DropOptions o;
    o.listSsDoss = true;
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run({t.path("a")}, o, arret);
    QCOMPARE(relatifs(r, t.root()), (QStringList{"a/", "a/f", "a/ferme/"}));
    QVERIFY(r.errGen);
    QCOMPARE(r.beeps, 1);
  }

  // Names can be read, items cannot be reached: each child is a failed fetch.
  void folderListedButNotSearchable() {
    if (TestSupport::runningAsRoot()) QSKIP("root searches every folder");
    TempTree t;
    t.makeFile("a/f");
    t.makeFile("a/g");
    QVERIFY(QFile::setPermissions(t.path("a"), QFile::ReadOwner));
    std::atomic<bool> arret{false};
    const DropRunResult r = ThreadDropElts_Run({t.path("a")}, DropOptions{}, arret);
    QFile::setPermissions(t.path("a"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(relatifs(r, t.root()), (QStringList{"a/"}));
    QCOMPARE(r.beeps, 2);
    QVERIFY(!r.errGen);
  }

  // Handed over in batches while the walk runs: the batches, then what is left, are the whole
  // walk in its order, with the same report.
  void batchesKeepTheWalkOrder() {
    TempTree t;
    for (int i = 0; i < 300; ++i) t.makeFile(QString("d/f%1").arg(i, 3, 10, QChar('0')));
    for (int i = 0; i < 300; ++i) t.makeFile(QString("d/s/g%1").arg(i, 3, 10, QChar('0')));
    t.makeLink("d/s/lien", t.path("d/f000"));
    t.makeLink("d/s/vide", t.path("rien"));
    DropOptions o;
    o.listSsDoss = true;
    const std::vector<QString> queue{t.path("d"), QString(), t.path("d/f001")};
    std::atomic<bool> arret{false};
    const DropRunResult entier = ThreadDropElts_Run(queue, o, arret);
    QCOMPARE(entier.elts.size(), size_t(605));
    std::vector<size_t> tailles;
    DropRunResult parLots;
    DropRunResult reste = ThreadDropElts_Run(
        queue, o, [] { return false; },
        [&](std::vector<DropElement>& lot) {
          tailles.push_back(lot.size());
          for (DropElement& e : lot) parLots.elts.push_back(std::move(e));
          lot.clear();
        });
    QCOMPARE(tailles, (std::vector<size_t>{DropLot, DropLot}));
    for (DropElement& e : reste.elts) parLots.elts.push_back(std::move(e));
    QCOMPARE(relatifs(parLots, t.root()), relatifs(entier, t.root()));
    for (size_t i = 0; i < entier.elts.size(); ++i)
      QVERIFY(parLots.elts[i].info.identity().matches(entier.elts[i].info.identity()));
    QCOMPARE(reste.beeps, entier.beeps);
    QCOMPARE(reste.errGen, entier.errGen);
    QCOMPARE(reste.derEltSelect, entier.derEltSelect);
  }

  void stopFlagEndsTheWalk() {
    TempTree t;
    arbre(t);
    std::atomic<bool> arret{true};
    const DropRunResult r = ThreadDropElts_Run({t.path("a"), t.path("a/f1")}, DropOptions{}, arret);
    QVERIFY(r.elts.empty());
    QVERIFY(r.arrete);
  }
};

QTEST_MAIN(TstFileListWalk)
#include "tst_filelist_walk.moc"
