// The shared tree walk: every entry as it stands (hidden ones, broken links),
// links never entered, unreadable folders reported, depth, stop, skipped
// folders, cycles, paths longer than PATH_MAX, trees deeper than the stack
// or the descriptors would allow a recursive walk.
#include <QFileInfo>
#include <QThread>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TemporaryNames.h"
#include "platform/TreeWalker.h"
#include "tests/support/TestSupport.h"
#include "tests/support/NomsDuProgramme.h"

using platform::EntryKind;
using platform::TreeWalker;
using platform::WalkEntry;
using TestSupport::TempTree;

namespace {
struct Vu {
  QString chemin;  // relative to the walk's top
  EntryKind kind;
  int depth;
  bool hidden;
};

// Walks `top`, entering every folder; returns what was seen, relative to top.
struct Marche {
  QList<Vu> vus;
  QStringList echecs;
  platform::WalkOptions options;
  std::function<TreeWalker::Step(const WalkEntry&)> decider;
  bool complete = true;

  void sur(const QString& top, std::function<bool()> arret = {}) {
    const QString prefixe = top + "/";
    TreeWalker w(
        options,
        [&](const WalkEntry& e) {
          vus << Vu{e.path().mid(prefixe.size()), e.kind, e.depth, e.hidden};
          return decider ? decider(e) : TreeWalker::Step::Enter;
        },
        [&](const QString& dossier, int err) { echecs << QStringLiteral("%1 %2").arg(dossier.mid(prefixe.size())).arg(err); },
        std::move(arret));
    complete = w.walk(top);
  }
  QStringList chemins() const {
    QStringList l;
    for (const Vu& v : vus) l << v.chemin;
    return l;
  }
  Vu vu(const QString& c) const {
    for (const Vu& v : vus)
      if (v.chemin == c) return v;
    return {};
  }
};

// A chain of folders `niveaux` deep under `racine`, made one name at a time
// from descriptors (the whole path may exceed PATH_MAX). With `frere`, each
// level also holds a file "zz", walked after the folder beside it.
bool chaine(const QString& racine, int niveaux, const QByteArray& nom, bool frere = false) {
  int fd = ::open(QFile::encodeName(racine).constData(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < niveaux && fd >= 0; ++i) {
    if (::mkdirat(fd, nom.constData(), 0755) != 0) {
      ::close(fd);
      return false;
    }
    if (frere) {
      const int z = ::openat(fd, "zz", O_CREAT | O_WRONLY, 0644);
      if (z >= 0) ::close(z);
    }
    const int suivant = ::openat(fd, nom.constData(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = suivant;
  }
  if (fd < 0) return false;
  const int f = ::openat(fd, "fin.txt", O_CREAT | O_WRONLY, 0644);
  if (f >= 0) ::close(f);
  ::close(fd);
  return f >= 0;
}

// Removes such a chain the same way (QTemporaryDir cannot below PATH_MAX).
void defaireChaine(const QString& racine, int niveaux, const QByteArray& nom) {
  std::vector<int> fds{::open(QFile::encodeName(racine).constData(), O_RDONLY | O_DIRECTORY)};
  for (int i = 0; i < niveaux && fds.back() >= 0; ++i)
    fds.push_back(::openat(fds.back(), nom.constData(), O_RDONLY | O_DIRECTORY));
  if (fds.back() >= 0) ::unlinkat(fds.back(), "fin.txt", 0);
  for (size_t i = fds.size() - 1; i > 0; --i) {
    if (fds[i - 1] >= 0) ::unlinkat(fds[i - 1], "zz", 0);
    if (fds[i - 1] >= 0) ::unlinkat(fds[i - 1], nom.constData(), AT_REMOVEDIR);
    if (fds[i] >= 0) ::close(fds[i]);
  }
  if (fds[0] >= 0) ::close(fds[0]);
}
}  // namespace

class TstPlatformWalk : public QObject {
  Q_OBJECT
 private slots:
  void everyEntryAsItStands() {
    TempTree t;
    t.makeFile("a.txt");
    t.makeFile(".cache");
    t.makeFile("liste");
    t.makeFile(".hidden", "liste\n");
    t.makeDir("d/e");
    t.makeFile("d/e/f.txt");
    t.makeLink("lien-d", t.path("d"));
    t.makeLink("casse", t.path("absent"));
    t.makeLink("boucle", t.path("boucle"));
    QVERIFY(::mkfifo(QFile::encodeName(t.path("tube")).constData(), 0644) == 0);
    Marche m;
    m.options.sorted = true;
    m.options.hiddenMarks = true;
    m.sur(t.root());
    QVERIFY(m.complete);
    QVERIFY(m.echecs.isEmpty());
    QCOMPARE(m.chemins(), QStringList({".cache", ".hidden", "a.txt", "boucle", "casse", "d", "d/e", "d/e/f.txt",
                                        "lien-d", "liste", "tube"}));
    QCOMPARE(m.vu("d").kind, EntryKind::Folder);
    QCOMPARE(m.vu("d/e/f.txt").depth, 3);
    QCOMPARE(m.vu("lien-d").kind, EntryKind::Link);  // asked to enter: a link never is
    QCOMPARE(m.vu("casse").kind, EntryKind::Link);
    QCOMPARE(m.vu("boucle").kind, EntryKind::Link);
    QCOMPARE(m.vu("tube").kind, EntryKind::Other);
    QCOMPARE(m.vu("a.txt").kind, EntryKind::File);
    QVERIFY(m.vu(".cache").hidden && m.vu("liste").hidden && !m.vu("a.txt").hidden);
  }

  void unreadableFolderIsAFailure() {
    if (TestSupport::runningAsRoot()) QSKIP("root reads every folder");
    TempTree t;
    t.makeFile("ferme/dedans.txt");
    t.makeFile("ouvert/x.txt");
    QVERIFY(::chmod(QFile::encodeName(t.path("ferme")).constData(), 0) == 0);
    Marche m;
    m.options.sorted = true;
    m.sur(t.root());
    ::chmod(QFile::encodeName(t.path("ferme")).constData(), 0755);
    QCOMPARE(m.chemins(), QStringList({"ferme", "ouvert", "ouvert/x.txt"}));
    QCOMPARE(m.echecs, QStringList({QStringLiteral("ferme %1").arg(EACCES)}));
    // The top itself.
    Marche absent;
    absent.sur(t.path("rien"));
    QCOMPARE(absent.echecs.size(), 1);
  }

  void depthStopAndSkippedFolders() {
    TempTree t;
    t.makeFile("a/b/c/d.txt");
    t.makeFile("a/x.txt");
    t.makeFile("z/y.txt");
    Marche m;
    m.options.sorted = true;
    m.options.maxDepth = 1;
    m.sur(t.root());
    QCOMPARE(m.chemins(), QStringList({"a", "a/b", "a/x.txt", "z", "z/y.txt"}));
    // A folder the visitor does not enter (a matched folder deleted whole, say).
    Marche saute;
    saute.options.sorted = true;
    saute.decider = [](const WalkEntry& e) {
      return e.name == std::string_view("a") ? TreeWalker::Step::Next : TreeWalker::Step::Enter;
    };
    saute.sur(t.root());
    QCOMPARE(saute.chemins(), QStringList({"a", "z", "z/y.txt"}));
    // The visitor ends the walk.
    Marche fin;
    fin.options.sorted = true;
    fin.decider = [](const WalkEntry& e) {
      return e.name == std::string_view("b") ? TreeWalker::Step::Stop : TreeWalker::Step::Enter;
    };
    fin.sur(t.root());
    QVERIFY(!fin.complete);
    QCOMPARE(fin.chemins(), QStringList({"a", "a/b"}));
    // The stop test, before every entry.
    Marche arret;
    arret.sur(t.root(), [&arret] { return arret.vus.size() >= 3; });
    QVERIFY(!arret.complete);
    QCOMPARE(arret.vus.size(), 3);
  }

  void linkTargetsAndCycles() {
    TempTree t;
    t.makeFile("d/f.txt");
    t.makeLink("d/haut", t.root());  // leads back to the top
    t.makeFile("ailleurs/g.txt");
    t.makeLink("d/vers", t.path("ailleurs"));
    Marche m;
    m.options.sorted = true;
    TreeWalker* w = nullptr;
    const QString top = t.root();
    const QString prefixe = top + "/";
    QStringList vus;
    TreeWalker marche(
        m.options,
        [&](const WalkEntry& e) {
          vus << e.path().mid(prefixe.size());
          // The caller asks for the targets of the links below d/.
          if (e.isLink() && e.depth == 2) w->enterFolder(QFileInfo(e.path()).canonicalFilePath());
          return e.name == std::string_view("ailleurs") ? TreeWalker::Step::Next : TreeWalker::Step::Enter;
        });
    w = &marche;
    QVERIFY(marche.walk(top));
    // The top is never walked again from inside itself; "ailleurs" is walked once, through the link.
    QCOMPARE(vus, QStringList({"ailleurs", "d", "d/f.txt", "d/haut", "d/vers", "ailleurs/g.txt"}));
  }

  // A folder's own entries first, then its subfolders in the order met, each
  // with its whole subtree before the next; the stop test still comes first.
  void childrenFirst() {
    TempTree t;
    t.makeFile("a");
    t.makeFile("S1/c");
    t.makeFile("S1/T/e");
    t.makeFile("b");
    t.makeFile("S2/d");
    t.makeLink("S3", t.path("S1"));
    Marche m;
    m.options.sorted = true;
    m.options.childrenFirst = true;
    m.sur(t.root());
    QVERIFY(m.complete);
    QCOMPARE(m.chemins(), QStringList({"S1", "S2", "S3", "a", "b", "S1/T", "S1/c", "S1/T/e", "S2/d"}));
    QCOMPARE(m.vu("S1/T/e").depth, 3);
    // A folder the visitor does not enter, and the depth limit.
    Marche saute;
    saute.options = m.options;
    saute.options.maxDepth = 1;
    saute.decider = [](const WalkEntry& e) {
      return e.name == std::string_view("S2") ? TreeWalker::Step::Next : TreeWalker::Step::Enter;
    };
    saute.sur(t.root());
    QCOMPARE(saute.chemins(), QStringList({"S1", "S2", "S3", "a", "b", "S1/T", "S1/c"}));
    Marche arret;
    arret.options = m.options;
    arret.sur(t.root(), [&arret] { return arret.vus.size() >= 6; });
    QVERIFY(!arret.complete);
    QCOMPARE(arret.chemins(), QStringList({"S1", "S2", "S3", "a", "b", "S1/T"}));
  }

  // The program's own temporary items, of any process, are never visited as
  // the user's items: the hook sees each instead, with its folder open, and a
  // temporary folder is not entered. Names of the user's that look alike are
  // visited; without the option everything is.
  void temporariesAreNotTheUsers() {
    TempTree t;
    const QByteArray vivant = platform::temporaryName("lien");
    t.makeFile("a");
    const auto mort = [](const char* genre, int n) {
      return QString::fromLatin1(TestSupport::nomMort(genre, "2147483646", n));
    };
    t.makeLink(mort("lien", 7), "a");
    t.makeLink(QString::fromLatin1(vivant), "a");
    t.makeFile(mort("copy", 1) + "/dedans");
    t.makeFile(".bm-notes.txt");
    t.makeFile("d/" + mort("liste", 2));
    platform::WalkOptions o;
    o.sorted = true;
    o.skipTemporaries = true;
    QStringList vus, temporaires;
    TreeWalker w(o, [&](const WalkEntry& e) {
      vus << e.path().mid(t.root().size() + 1);
      return TreeWalker::Step::Enter;
    });
    w.setTemporaryHook([&](const WalkEntry& e) {
      struct stat st;
      QVERIFY(::fstatat(e.folderFd, e.name.data(), &st, AT_SYMLINK_NOFOLLOW) == 0);
      temporaires << e.path().mid(t.root().size() + 1);
    });
    QVERIFY(w.walk(t.root()));
    QCOMPARE(vus, QStringList({".bm-notes.txt", "a", "d"}));
    QStringList attendus{mort("copy", 1), mort("lien", 7), QString::fromLatin1(vivant), "d/" + mort("liste", 2)};
    std::sort(attendus.begin(), attendus.begin() + 3);
    QCOMPARE(temporaires, attendus);
    Marche tout;
    tout.sur(t.root());
    QCOMPARE(tout.vus.size(), 8);
  }

  void pathsLongerThanPathMax() {
    TempTree t;
    const QByteArray nom(200, 'n');
    const int niveaux = 30;  // 30 x 201 bytes: beyond PATH_MAX
    QVERIFY(chaine(t.root(), niveaux, nom));
    Marche m;
    m.sur(t.root());
    defaireChaine(t.root(), niveaux, nom);
    QVERIFY(m.echecs.isEmpty());
    QCOMPARE(m.vus.size(), niveaux + 1);
    QCOMPARE(m.vus.last().depth, niveaux + 1);
    QVERIFY(m.vus.last().chemin.size() > PATH_MAX);
    QVERIFY(m.vus.last().chemin.endsWith("/fin.txt"));
  }

  // Children first: every child of a folder is visited before any of its
  // subfolders is entered; the hooks see each folder once its children are
  // visited, and once everything below it is walked (with its parent).
  void childrenFirstAndFolderHooks() {
    TempTree t;
    t.makeFile("a/x.txt");
    t.makeFile("a/b/c.txt");
    t.makeFile("m/n.txt");
    t.makeFile("z.txt");
    t.makeLink("lien", t.path("m"));
    const QString prefixe = t.root() + "/";
    const auto rel = [&](const QString* p) { return p->mid(prefixe.size()); };
    QStringList vus;
    platform::WalkOptions o;
    o.sorted = true;
    o.childrenFirst = true;
    TreeWalker w(o, [&](const WalkEntry& e) {
      vus << e.path().mid(prefixe.size());
      return TreeWalker::Step::Enter;
    });
    w.setFolderDone([&](const platform::WalkFolder& f) {
      vus << "fini " + rel(f.path);
      return TreeWalker::Step::Next;
    });
    w.setFolderLeft([&](const platform::WalkFolder& f) {
      // The parent's descriptor and the name reach the folder itself.
      struct stat par, lui;
      const bool meme = f.parentFd < 0 || (::fstatat(f.parentFd, f.name.data(), &par, AT_SYMLINK_NOFOLLOW) == 0 &&
                                           ::fstat(f.fd, &lui) == 0 && par.st_ino == lui.st_ino);
      vus << "quitte " + rel(f.path) + (meme ? "" : " ?");
      return TreeWalker::Step::Next;
    });
    QVERIFY(w.walk(t.root()));
    QCOMPARE(vus, QStringList({"a", "lien", "m", "z.txt", "fini ", "a/b", "a/x.txt", "fini a/", "a/b/c.txt",
                               "fini a/b/", "quitte a/b/", "quitte a/", "m/n.txt", "fini m/", "quitte m/",
                               "quitte "}));
    // walkAt: a folder of an open folder, its top's parent given back to the hook.
    const int fd = ::open(QFile::encodeName(t.root()).constData(), O_RDONLY | O_DIRECTORY);
    QStringList depuis;
    TreeWalker w2(
        o,
        [&](const WalkEntry& e) {
          depuis << e.path().mid(prefixe.size());
          return TreeWalker::Step::Enter;
        },
        [&](const QString& d, int) { depuis << "echec " + d.mid(prefixe.size()); });
    w2.setFolderLeft([&](const platform::WalkFolder& f) {
      depuis << QStringLiteral("quitte %1 %2").arg(rel(f.path)).arg(f.parentFd == fd && f.name == "a");
      return f.depth == 0 ? TreeWalker::Step::Stop : TreeWalker::Step::Next;
    });
    QVERIFY(!w2.walkAt(fd, "a", t.path("a")));  // the hook ends it
    QVERIFY(w2.walkAt(fd, "lien", t.path("lien")));  // never through a link
    ::close(fd);
    QCOMPARE(depuis, QStringList({"a/b", "a/x.txt", "a/b/c.txt", "quitte a/b/ 0", "quitte a/ 1", "echec lien"}));
  }

  void deeperThanAStackOrTheDescriptors_data() {
    QTest::addColumn<bool>("childrenFirst");
    QTest::newRow("entered when met") << false;
    QTest::newRow("children first") << true;
  }

  void deeperThanAStackOrTheDescriptors() {
    QFETCH(bool, childrenFirst);
    TempTree t;
    // Deeper than descriptors could stay open, walked on a thread whose
    // small stack a recursive walk would overflow. A file beside each folder
    // brings the walk back to every level after the depths below it.
    const int niveaux = 1500;
    QVERIFY(chaine(t.root(), niveaux, "d", true));
    int vus = 0, profondeur = 0, freres = 0;
    QStringList echecs;
    QThread* th = QThread::create([&] {
      platform::WalkOptions o;
      o.sorted = true;
      o.childrenFirst = childrenFirst;
      TreeWalker w(
          o,
          [&](const WalkEntry& e) {
            ++vus;
            profondeur = std::max(profondeur, e.depth);
            if (e.name == std::string_view("zz") && e.folderFd >= 0) ++freres;
            return TreeWalker::Step::Enter;
          },
          [&](const QString& d, int err) { echecs << d + QString::number(err); });
      w.walk(t.root());
    });
    th->setStackSize(256 * 1024);
    th->start();
    QVERIFY(th->wait(60000));
    delete th;
    defaireChaine(t.root(), niveaux, "d");
    QVERIFY2(echecs.isEmpty(), qPrintable(echecs.value(0).right(80)));
    QCOMPARE(vus, 2 * niveaux + 1);
    QCOMPARE(freres, niveaux);
    QCOMPARE(profondeur, niveaux + 1);
  }
};

QTEST_GUILESS_MAIN(TstPlatformWalk)
#include "tst_platform_walk.moc"
