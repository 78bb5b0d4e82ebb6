// The chosen folder of an alias run: made canonical once, relative paths of
// a list file resolved from it without following links (hostile paths
// included), link targets, and the atomic re-creation of a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>

#include "platform/AliasRacine.h"
#include "platform/RecreationLien.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "tests/support/LiensTest.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;

namespace {
const QString Aucun = QStringLiteral("<none>");

using LiensTest::inode;
using LiensTest::reel;
using LiensTest::texteLien;

// The fixture: a chosen folder "Choisi" beside a folder "Dehors".
struct Arbre {
  TempTree t;
  QString racine;
  Arbre() {
    t.makeFile("Choisi/a/f", "f");
    t.makeFile("Choisi/fichier", "fichier");
    // A link inside Choisi pointing back to its own folder a, so "/a/l/f" would reach a real file
    // if lookups followed links.
    t.makeLink("Choisi/a/l", t.path("Choisi/a"));
    t.makeFile("Dehors/x", "dehors");
    // A link leading out of the chosen folder, so "/lienDehors/x" would escape it if lookups
    // followed links.
    t.makeLink("Choisi/lienDehors", t.path("Dehors"));
    // Expected paths are built from reel of the chosen folder, the same form racineCanonique
    // checks AliasRacine::chemin against, so the two compare equal.
    racine = reel(t.path("Choisi"));
  }
};

// A folder whose entries cannot be changed (read-only for a user).
struct LectureSeule {
  QByteArray chemin;
  // Mode 0555 removes all write permission, so no entry can be added, removed or renamed by a
  // non-root user; the destructor puts back 0755 so the folder can be changed again after the
  // scope.
  explicit LectureSeule(const QString& p) : chemin(QFile::encodeName(p)) { ::chmod(chemin.constData(), 0555); }
  ~LectureSeule() { ::chmod(chemin.constData(), 0755); }
};
}  // namespace

class TstPlatformAlias : public QObject {
  Q_OBJECT
 private slots:
  void racineCanonique() {
    TempTree t;
    t.makeDir("vrai/Photos");
    // The given path runs through the link "via" and ends with a separator.
    t.makeLink("via", t.path("vrai"));
    const platform::AliasRacine r(t.path("via/Photos/"));
    QVERIFY(r.valide());
    // The stored path has the link resolved and the trailing separator dropped.
    QCOMPARE(r.chemin(), reel(t.path("vrai/Photos")));
    // "/" asks for the chosen folder itself and yields exactly chemin.
    QCOMPARE(r.GetSsElt(u"/").value_or(Aucun), r.chemin());
    const platform::AliasRacine absent(t.path("absent"));
    QVERIFY(!absent.valide());
    // A folder that cannot be opened keeps its errno, here ENOENT, and then answers no lookup at
    // all.
    QCOMPARE(absent.erreur(), ENOENT);
    QVERIFY(!absent.GetSsElt(u"/"));
    const platform::AliasRacine racineSysteme("/");
    // For the system root no separator is doubled: "/" joined with "/etc" gives "/etc", not
    // "//etc".
    QCOMPARE(racineSysteme.chemin(), QString("/"));
    QCOMPARE(racineSysteme.GetSsElt(u"/etc").value_or(Aucun), QString("/etc"));
  }

  void GetSsElt_data() {
    QTest::addColumn<QString>("relatif");
    QTest::addColumn<QString>("attendu");  // relative to the chosen folder
    // "/" maps to the chosen folder itself, so the expected suffix is empty.
    QTest::newRow("the chosen folder") << "/" << "";
    QTest::newRow("folder") << "/a" << "/a";
    QTest::newRow("folder with its separator") << "/a/" << "/a";
    // Only one trailing separator is accepted; an empty name between two separators fails.
    QTest::newRow("two separators at the end") << "/a//" << Aucun;
    QTest::newRow("two separators inside") << "//a" << Aucun;
    QTest::newRow("file") << "/a/f" << "/a/f";
    // A link's own entry is found even when it points outside, but no lookup ever passes through
    // it.
    QTest::newRow("link, itself") << "/a/l" << "/a/l";
    QTest::newRow("link to outside, itself") << "/lienDehors" << "/lienDehors";
    QTest::newRow("through a link inside") << "/a/l/f" << Aucun;
    QTest::newRow("through a link outside") << "/lienDehors/x" << Aucun;
    QTest::newRow("under a file") << "/fichier/x" << Aucun;
    QTest::newRow("missing") << "/manque" << Aucun;
    QTest::newRow("missing below") << "/a/manque" << Aucun;
    // Relative text must start with a separator; empty text fails too.
    QTest::newRow("empty") << "" << Aucun;
    QTest::newRow("no leading separator") << "a/f" << Aucun;
    // "." and ".." are refused as names rather than interpreted, even where the result would stay
    // inside.
    QTest::newRow("dot dot") << "/../Dehors/x" << Aucun;
    QTest::newRow("dot dot inside") << "/a/../a/f" << Aucun;
    QTest::newRow("dot dot at the end") << "/a/.." << Aucun;
    QTest::newRow("dot") << "/./a" << Aucun;
    QTest::newRow("absolute path of the system") << "/etc/passwd" << Aucun;
    // A NUL inside a name makes the lookup fail rather than cutting the path short at "/a/f".
    QTest::newRow("nul in a name") << QString("/a/f") + QChar(u'\0') + "x" << Aucun;
    QTest::newRow("nul as a folder") << QString("/") + QChar(u'\0') + "/f" << Aucun;
    QTest::newRow("very long name") << "/" + QString(100000, 'x') << Aucun;
    QTest::newRow("very many names") << QString("/a").repeated(200000) << Aucun;
  }
  void GetSsElt() {
    QFETCH(QString, relatif);
    QFETCH(QString, attendu);
    Arbre a;
    const platform::AliasRacine r(a.t.path("Choisi"));
    // A row's suffix is appended to the canonical chosen folder, e.g. "/a/f" expects racine +
    // "/a/f"; a row holding Aucun expects an empty optional.
    QCOMPARE(r.GetSsElt(relatif).value_or(Aucun), attendu == Aucun ? Aucun : a.racine + attendu);
  }

  // Random text: never a crash, never an item outside the chosen folder.
  void GetSsEltAleatoire() {
    Arbre a;
    const platform::AliasRacine r(a.t.path("Choisi"));
    // The fixed seed makes the 20000 strings the same on every run, so a failing string printed by
    // QVERIFY2 can be replayed.
    QRandomGenerator gen(13);
    const QList<QString> morceaux{"/",
                                  "a",
                                  "f",
                                  "l",
                                  "..",
                                  ".",
                                  "x",
                                  "lienDehors",
                                  "Dehors",
                                  QString(QChar(u'\0')),
                                  QString(QChar(char16_t(0xDC80))),
                                  "é",
                                  ":",
                                  "\t"};
    for (int i = 0; i < 20000; ++i) {
      QString s;
      // Each string joins 0 to 9 random pieces, so empty text, bare dots, NULs, odd characters and
      // link names are mixed freely.
      const int n = gen.bounded(10);
      for (int k = 0; k < n; ++k) s += morceaux.at(gen.bounded(morceaux.size()));
      const auto res = r.GetSsElt(s);
      // A success may be the folder itself or something strictly under it; comparing with racine +
      // '/' keeps a sibling such as "Choisi2" from passing as inside.
      if (res) QVERIFY2(*res == a.racine || res->startsWith(a.racine + '/'), qPrintable(s));
    }
  }

  void cibleLien() {
    TempTree t;
    t.makeFile("d/f");
    t.makeLink("versFichier", t.path("d/f"));
    // A relative target, resolved from the folder the link sits in.
    t.makeLink("versDossier", "d");
    // A link to a link: the chain is followed to its end, here the folder d.
    t.makeLink("chaine", "versDossier");
    t.makeLink("casse", t.path("nulle"));
    // b1 and b2 point at each other; the loop must give no target rather than hang.
    t.makeLink("b1", "b2");
    t.makeLink("b2", "b1");
    // ".." and "." in the target are resolved from d, where the link lives, and end at d/f.
    t.makeLink("d/relatif", "../d/./f");
    // Looked up through the folder held open, never through its path again.
    const int fd = ::open(QFile::encodeName(t.root()).constData(), O_PATH | O_DIRECTORY);
    const auto cible = [&](const char* nom) { return platform::AliasRacine::cibleLien(fd, nom, t.path(nom)); };
    const auto id = [&](const char* nom) { return platform::AliasRacine::idCible(fd, nom); };
    auto c = cible("versFichier");
    QVERIFY(c && c->chemin == reel(t.path("d/f")) && !c->estDossier);
    c = cible("chaine");
    QVERIFY(c && c->chemin == reel(t.path("d")) && c->estDossier);
    c = cible("d/relatif");
    QVERIFY(c && c->chemin == reel(t.path("d/f")));
    QVERIFY(!cible("casse"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(t.path("d/f")).constData(), &st) == 0);
    // The identity from idCible matches what stat reports for d/f, the end of the relative link.
    QVERIFY(id("d/relatif").matches(st));
    // A looping or dangling link gives an identity that is not known.
    QVERIFY(!id("b1").known());
    QVERIFY(!id("casse").known());
    QVERIFY(!cible("b1"));
    QVERIFY(!cible("absent"));
    ::close(fd);
  }

  void recreer() {
    Arbre a;
    // The old link dangles; re-creation must still replace it.
    a.t.makeLink("Choisi/a/vieux", "/ancien/arbre/x");
    const QStringList avant = TestSupport::entryNames(a.t.path("Choisi/a"));
    const platform::AliasRacine r(a.t.path("Choisi"));
    // 0 is success, and the link then reads back exactly the absolute target given.
    QCOMPARE(r.recreerLien(u"/a/vieux", a.racine + "/fichier"), 0);
    QCOMPARE(texteLien(a.t.path("Choisi/a/vieux")), a.racine + "/fichier");
    // Same entry names before and after, so the temporary used for the swap is not left in the
    // folder.
    QCOMPARE(TestSupport::entryNames(a.t.path("Choisi/a")), avant);  // no temporary left
    // Directly on a descriptor, a link at the chosen folder's top.
    a.t.makeLink("Choisi/haut", "x");
    const int fd = ::open(QFile::encodeName(a.racine).constData(), O_PATH | O_DIRECTORY);
    // The descriptor form takes a name directly under the open folder and the target as raw text.
    QCOMPARE(platform::recreerLienAt(fd, "haut", "y"), 0);
    ::close(fd);
    QCOMPARE(texteLien(a.t.path("Choisi/haut")), QString("y"));
  }

  // What a re-created link holds: its target's path from the link's folder,
  // on bytes (a name that is not UTF-8 stays whole), name by name (a
  // sibling that shares the start of a name is no common folder).
  void cibleRelative_data() {
    QTest::addColumn<QByteArray>("dossier");
    QTest::addColumn<QByteArray>("cible");
    QTest::addColumn<QByteArray>("texte");
    QTest::newRow("same folder") << QByteArray("/r/a") << QByteArray("/r/a/f") << QByteArray("f");
    QTest::newRow("sub-folder") << QByteArray("/r/a") << QByteArray("/r/a/b/c/f") << QByteArray("b/c/f");
    // Equal paths give "." rather than empty text.
    QTest::newRow("the folder itself") << QByteArray("/r/a") << QByteArray("/r/a") << QByteArray(".");
    QTest::newRow("parent folder") << QByteArray("/r/a/b") << QByteArray("/r/a") << QByteArray("..");
    QTest::newRow("two up") << QByteArray("/r/a/b/c") << QByteArray("/r/a") << QByteArray("../..");
    QTest::newRow("sibling") << QByteArray("/r/a") << QByteArray("/r/b/f") << QByteArray("../b/f");
    // "Photos" is a byte prefix of "Photos 2023" but not a common folder, so the comparison is per
    // name: one ".." then the whole sibling name.
    QTest::newRow("sibling, longer name") << QByteArray("/x/Photos") << QByteArray("/x/Photos 2023/f")
                                          << QByteArray("../Photos 2023/f");
    QTest::newRow("sibling, shorter name") << QByteArray("/x/Photos 2023") << QByteArray("/x/Photos")
                                           << QByteArray("../Photos");
    QTest::newRow("link in the root") << QByteArray("/") << QByteArray("/a/f") << QByteArray("a/f");
    // From /a/b to the root there are two names to climb and none to descend.
    QTest::newRow("target the root") << QByteArray("/a/b") << QByteArray("/") << QByteArray("../..");
    QTest::newRow("both the root") << QByteArray("/") << QByteArray("/") << QByteArray(".");
    QTest::newRow("spaces and bytes") << QByteArray("/r/d\xff \xc3\xa9") << QByteArray("/r/c \xff/f \xfe")
                                      << QByteArray("../c \xff/f \xfe");
    QTest::newRow("bytes in the common part") << QByteArray("/r\xff/a") << QByteArray("/r\xff/b")
                                              << QByteArray("../b");
    // Empty names from doubled or trailing separators are ignored: r,a against r,a,b leaves "b".
    QTest::newRow("trailing and doubled /") << QByteArray("/r//a/") << QByteArray("/r/a/b/") << QByteArray("b");
  }
  void cibleRelative() {
    QFETCH(QByteArray, dossier);
    QFETCH(QByteArray, cible);
    QFETCH(QByteArray, texte);
    QCOMPARE(platform::cibleRelative(dossier, cible), texte);
  }

  // A link reads back only as exactly the text expected.
  void lienRelu() {
    TempTree t;
    t.makeLink("d/l", "../cible/f");
    t.makeFile("d/fichier", "x");
    const int fd = ::open(QFile::encodeName(t.path("d")).constData(), O_PATH | O_DIRECTORY);
    QVERIFY(platform::lienRelu(fd, "l", "../cible/f"));
    QVERIFY(!platform::lienRelu(fd, "l", "../cible/"));
    // The comparison is exact: a shorter prefix or an added separator does not match.
    QVERIFY(!platform::lienRelu(fd, "l", "../cible/f/"));
    QVERIFY(!platform::lienRelu(fd, "l", ""));
    // A regular file or a missing name never reads back as a link, even against empty text.
    QVERIFY(!platform::lienRelu(fd, "fichier", ""));
    QVERIFY(!platform::lienRelu(fd, "absent", ""));
    ::close(fd);
  }

  // Only a link is ever replaced; a refusal changes nothing and leaves no
  // temporary behind.
  void recreerRefus_data() {
    QTest::addColumn<QString>("relatif");
    QTest::addColumn<int>("erreur");
    QTest::newRow("folder") << "/a" << int(EISDIR);
    QTest::newRow("file") << "/fichier" << int(EPERM);
    QTest::newRow("missing") << "/manque" << int(ENOENT);
    // The chosen folder itself is not a link and is refused with EINVAL.
    QTest::newRow("the chosen folder") << "/" << int(EINVAL);
    QTest::newRow("dot dot") << "/a/../fichier" << int(EINVAL);
    QTest::newRow("through a link to outside") << "/lienDehors/x" << int(ENOTDIR);
  }
  void recreerRefus() {
    QFETCH(QString, relatif);
    QFETCH(int, erreur);
    Arbre a;
    // A snapshot of the whole tree, Dehors included, so a refused call must change nothing
    // anywhere.
    const auto avant = TestSupport::treeState(a.t.root());
    const platform::AliasRacine r(a.t.path("Choisi"));
    const int err = r.recreerLien(relatif, "/cible");
    QCOMPARE(err == ELOOP ? ENOTDIR : err, erreur);
    QCOMPARE(TestSupport::treeState(a.t.root()), avant);
  }

  // Another program changes the link's name between the look at it and the
  // swap: what it put there stays as it is, under its name, and the new link
  // goes (the failure is the run's #R4/#R7).
  void recreerPendantUnEchange_data() {
    QTest::addColumn<QString>("echange");
    QTest::addColumn<int>("erreur");
    QTest::newRow("a file") << "fichier" << int(EAGAIN);
    QTest::newRow("a folder") << "dossier" << int(EAGAIN);
    QTest::newRow("another link") << "lien" << int(EAGAIN);
    QTest::newRow("gone") << "parti" << int(ENOENT);
  }
  void recreerPendantUnEchange() {
    QFETCH(QString, echange);
    QFETCH(int, erreur);
    Arbre a;
    a.t.makeLink("Choisi/a/vieux", "/ancien");
    const platform::AliasRacine r(a.t.path("Choisi"));
    QByteArray vu;
    // The hook fires at the LinkRecreated step; at.other is kept to check below that it is a
    // temporary name.
    platform::detail::setStepHook(platform::detail::Step::LinkRecreated, [&](const platform::detail::StepAt& at) {
      vu = at.other;
      // Made while the old link still stands: never its identity again.
      if (echange == "fichier") a.t.makeFile("Choisi/nouveau", "à l'utilisateur");
      if (echange == "dossier") a.t.makeFile("Choisi/nouveau/dedans", "à l'utilisateur");
      if (echange == "lien") a.t.makeLink("Choisi/nouveau", "/de-l-utilisateur");
      // The old link is removed and, unless the row is "parti", the user's object is renamed to
      // its name, so the name no longer holds the link that was inspected.
      QVERIFY(::unlink(QFile::encodeName(a.t.path("Choisi/a/vieux")).constData()) == 0);
      if (echange != "parti")
        QVERIFY(::rename(QFile::encodeName(a.t.path("Choisi/nouveau")).constData(),
                         QFile::encodeName(a.t.path("Choisi/a/vieux")).constData()) == 0);
    });
    const int err = r.recreerLien(u"/a/vieux", a.racine + "/fichier");
    // Clearing the hook right after the call keeps it from firing in later tests even when a
    // comparison below fails.
    platform::detail::setStepHook({});
    // A replaced object gives EAGAIN; a vanished name gives ENOENT.
    QCOMPARE(err, erreur);
    QVERIFY(platform::isTemporaryName(vu));
    // Only the user's link reads back as text; a file, a folder or a missing name gives the same
    // text as Aucun.
    QCOMPARE(texteLien(a.t.path("Choisi/a/vieux")), echange == "lien" ? QString("/de-l-utilisateur") : Aucun);
    if (echange == "fichier") QCOMPARE(TestSupport::readFile(a.t.path("Choisi/a/vieux")), QByteArray("à l'utilisateur"));
    if (echange == "dossier")
      QCOMPARE(TestSupport::readFile(a.t.path("Choisi/a/vieux/dedans")), QByteArray("à l'utilisateur"));
    // The fixture's f and l, plus vieux unless it vanished; any temporary name would show up here.
    QStringList noms{"f", "l"};
    if (echange != "parti") noms.append("vieux");
    noms.sort();
    QCOMPARE(TestSupport::entryNames(a.t.path("Choisi/a")), noms);  // no temporary left
  }

  void recreerDossierEnLectureSeule() {
    // Root ignores the permission bits, so the refusal could not happen.
    if (TestSupport::runningAsRoot()) QSKIP("root writes in read-only folders");
    Arbre a;
    a.t.makeLink("Choisi/ro/lien", "/ancien");
    // The inode proves later that the same link survives, not one re-created with the old text.
    const ino_t ino = inode(a.t.path("Choisi/ro/lien"));
    const platform::AliasRacine r(a.t.path("Choisi"));
    {
      LectureSeule ro(a.t.path("Choisi/ro"));
      // Without write permission on ro neither a temporary link nor the swap can be made, so the
      // call fails with EACCES.
      QCOMPARE(r.recreerLien(u"/ro/lien", "/nouveau"), EACCES);
    }
    QCOMPARE(texteLien(a.t.path("Choisi/ro/lien")), QString("/ancien"));
    QCOMPARE(inode(a.t.path("Choisi/ro/lien")), ino);
    // Only "lien" remains: no temporary was left behind.
    QCOMPARE(TestSupport::entryNames(a.t.path("Choisi/ro")), QStringList{"lien"});
  }
};

QTEST_GUILESS_MAIN(TstPlatformAlias)
#include "tst_platform_alias.moc"
