// Moves that never replace, on a real file system that refuses every flag of
// renameat2 (bindfs and sshfs, FUSE, in a private mount namespace: root
// only, skipped with the reason elsewhere), every case on both: a file moves
// by a hard link, a folder over a claim of ours; another program acting
// between the two steps never gets an item with content replaced. The
// two-step ways of Rename.h (the case-only change through a temporary name,
// the put-back) go through the same moves.
#include <fcntl.h>
#include <stdio.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>
#include <functional>
#include <optional>

#include "platform/ItemIdentity.h"
#include "platform/FolderEntries.h"
#include "platform/FileSystemFacts.h"
#include "platform/Moves.h"
#include "platform/Leftovers.h"
#include "platform/Rename.h"
#include "platform/TestSteps.h"
#include "tests/support/DossierFige.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ItemBits.h"
#include "tests/support/MontageFuse.h"
#include "tests/support/Montages.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;
using TestSupport::treeContents;
using TestSupport::treeState;

static const bool g_espace = Montages::entrerEspacePrive();

namespace {
// The mount's tree, its root held for the moves (through the mount); the
// checks read the source, what the disk below really holds.
struct SurFuse : MontageFuse {
  int fd = -1;

  explicit SurFuse(Montages::Fuse systeme, std::optional<Montages::Caches> caches = {},
                   Montages::Liens liens = Montages::Liens::Permis)
      : MontageFuse(systeme, caches, liens) {
    if (MontageFuse::ok()) fd = ::open(QFile::encodeName(montage()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  ~SurFuse() {
    if (fd >= 0) ::close(fd);
  }
  bool ok() const { return fd >= 0; }
  // The identity of an item, read through the mount.
  platform::ItemIdentity identite(const QString& rel) const {
    struct stat st;
    if (::fstatat(fd, QFile::encodeName(rel).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return platform::identityOfStat(st);
  }
  // A folder of the mount, opened for the moves (closed by the caller).
  int ouvrir(const QString& rel) const {
    return ::openat(fd, QFile::encodeName(rel).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
};

// What the tests move or put in the way.
enum Genre { Fichier, DossierVide, DossierPlein, Lien, LienPerdu };

// Makes an item of that kind under `rel` (its contents name `marque`).
void creer(SurFuse& b, Genre g, const QString& rel, const QByteArray& marque) {
  switch (g) {
    case Fichier: b.fichier(rel, marque); break;
    case DossierVide: b.dossier(rel); break;
    case DossierPlein: b.fichier(rel + "/dedans/" + marque, marque); break;
    case Lien:
      b.fichier("cible-" + marque, marque);
      b.lien(rel, b.dessous("cible-" + marque));
      break;
    case LienPerdu: b.lien(rel, b.dessous("nulle-part-" + marque)); break;
  }
}

// The FUSE file systems every case runs on, named for the rows.
constexpr std::pair<Montages::Fuse, const char*> kSystemes[] = {{Montages::Fuse::Bindfs, "bindfs"},
                                                                {Montages::Fuse::Sshfs, "sshfs"}};

void colonneSysteme() { QTest::addColumn<int>("systeme"); }

// One row for each file system, for the cases without a table of their own.
void parSysteme() {
  colonneSysteme();
  for (auto [s, nom] : kSystemes) QTest::newRow(nom) << int(s);
}

platform::MovedKind genreDeplace(Genre g, bool indique) {
  if (!indique) return platform::MovedKind::Unknown;
  return g == DossierVide || g == DossierPlein ? platform::MovedKind::Folder : platform::MovedKind::NotFolder;
}

// A move made in a child process, whose run is over once it has ended (a
// later clear-up takes what it left for a dead run's): what `faire` answered
// (-1: nothing came back), and the names the move said it left (Moved::left).
struct FaitAilleurs {
  int err = -1;
  QList<QByteArray> laisses;
};
template <class Faire>
FaitAilleurs dansUnEnfant(Faire faire) {
  int tuyau[2];
  if (::pipe2(tuyau, O_CLOEXEC) != 0) return {};
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    platform::Moved m;
    QByteArray dit = QByteArray::number(faire(m));
    for (const platform::LeftName& l : m.left) dit += '\n' + l.name;
    const bool ecrit = ::write(tuyau[1], dit.constData(), size_t(dit.size())) == dit.size();
    ::_exit(ecrit ? 0 : 1);
  }
  ::close(tuyau[1]);
  QByteArray lu;
  char morceau[512];
  for (ssize_t n; enfant > 0 && (n = ::read(tuyau[0], morceau, sizeof morceau)) > 0;) lu.append(morceau, n);
  ::close(tuyau[0]);
  if (enfant > 0) ::waitpid(enfant, nullptr, 0);
  if (lu.isEmpty()) return {};
  QList<QByteArray> lignes = lu.split('\n');
  return {lignes.takeFirst().toInt(), lignes};
}

// The names of a tree that are the program's own.
QList<QByteArray> nomsDuProgramme(const QMap<QByteArray, QByteArray>& etat) {
  QList<QByteArray> l;
  for (const QByteArray& n : etat.keys())
    if (n.contains(".bm-")) l << n;
  return l;
}

// Another program on the server replaces `nom` (in the folder `dossier`
// below the mount) as an editor saves: a new file, of mode `mode`, renamed
// over it.
bool remplacerDessous(const QString& dossier, const QByteArray& nom, const QByteArray& contenu, mode_t mode) {
  const QByteArray d = QFile::encodeName(dossier), sauve = d + '/' + nom + ".sauve";
  const int fd = ::open(sauve.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return false;
  const bool ecrit = ::write(fd, contenu.constData(), size_t(contenu.size())) == contenu.size();
  return ::close(fd) == 0 && ecrit && ::fchmodat(AT_FDCWD, sauve.constData(), mode, 0) == 0 &&
         ::rename(sauve.constData(), (d + '/' + nom).constData()) == 0;
}

// treeState with the entries below `de` shown below `vers` instead.
QMap<QByteArray, QByteArray> deplace(const QMap<QByteArray, QByteArray>& etat, const QByteArray& de,
                                     const QByteArray& vers) {
  QMap<QByteArray, QByteArray> r;
  for (auto [k, v] : etat.asKeyValueRange())
    r.insert(k == de ? vers : k.startsWith(de + '/') ? vers + k.mid(de.size()) : k, v);
  return r;
}
}  // namespace

class TstPlatformMoveMontages : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { platform::detail::setStepHook({}); }

  // What these tests stand on: the mount refuses the flags, so every move
  // below takes a way around them.
  void flagsAreRefused_data() { parSysteme(); }
  void flagsAreRefused() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(int, systeme);
    SurFuse b{Montages::Fuse(systeme)};
    BM_MONTE_OU_SAUT(b.ok());
    b.fichier("a", "A");
    QCOMPARE(::renameat2(b.fd, "a", b.fd, "b", RENAME_NOREPLACE), -1);
    QVERIFY(platform::flagsRefused(errno));
    b.fichier("b", "B");
    QCOMPARE(::renameat2(b.fd, "a", b.fd, "b", RENAME_EXCHANGE), -1);
    QVERIFY(platform::flagsRefused(errno));
  }

  // Each kind of item moves, within its folder or into another, its kind
  // known to the caller or not; the item keeps its identity and nothing is
  // left behind (no second name, no claim).
  void movesEveryKind_data() {
    colonneSysteme();
    QTest::addColumn<int>("genre");
    QTest::addColumn<bool>("ailleurs");
    QTest::addColumn<bool>("indique");
    const std::pair<Genre, const char*> genres[] = {{Fichier, "file"},
                                                    {DossierVide, "empty folder"},
                                                    {DossierPlein, "folder"},
                                                    {Lien, "link"},
                                                    {LienPerdu, "dangling link"}};
    for (auto [s, sys] : kSystemes)
      for (auto [g, nom] : genres)
        for (bool ailleurs : {false, true})
          for (bool indique : {false, true})
            QTest::addRow("%s, %s%s%s", sys, nom, ailleurs ? ", into another folder" : "",
                          indique ? ", kind given" : "")
                << int(s) << int(g) << ailleurs << indique;
  }
  void movesEveryKind() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(int, genre);
    QFETCH(bool, ailleurs);
    QFETCH(bool, indique);
    QFETCH(int, systeme);
    SurFuse b{Montages::Fuse(systeme)};
    BM_MONTE_OU_SAUT(b.ok());
    b.dossier("autre");
    creer(b, Genre(genre), "item", "x");
    if (QTest::currentTestFailed()) return;
    const platform::ItemIdentity avant = b.identite("item");
    const QMap<QByteArray, QByteArray> etat = b.etat();
    const int vers = ailleurs ? b.ouvrir("autre") : b.fd;
    platform::Moved m;
    const int err = platform::moveNoReplaceAt(b.fd, "item", vers, "neuf", genreDeplace(Genre(genre), indique), &m);
    if (ailleurs) ::close(vers);
    QCOMPARE(err, 0);
    const QByteArray dest = ailleurs ? "autre/neuf" : "neuf";
    QCOMPARE(b.etat(), deplace(etat, "item", dest));
    // The item keeps its number, but where a link moved it on a file system
    // whose names own their numbers: the move says which.
    const bool lie = Montages::Fuse(systeme) == Montages::Fuse::Sshfs && genre != DossierVide && genre != DossierPlein;
    if (lie) QVERIFY(m.landed.known() && !m.landed.matches(avant));
    QVERIFY(b.identite(QString::fromLatin1(dest)).matches(m.landed.known() ? m.landed : avant));
  }

  // A name already held, by whatever kind of item, is never taken: the move
  // fails with EEXIST and both items stay as they were.
  void neverReplaces_data() {
    colonneSysteme();
    QTest::addColumn<int>("deplace");
    QTest::addColumn<int>("occupant");
    const std::pair<Genre, const char*> deplaces[] = {{Fichier, "file"}, {DossierPlein, "folder"}, {Lien, "link"}};
    const std::pair<Genre, const char*> occupants[] = {{Fichier, "file"},       {DossierVide, "empty folder"},
                                                       {DossierPlein, "folder"}, {Lien, "link"},
                                                       {LienPerdu, "dangling link"}};
    for (auto [s, sys] : kSystemes)
      for (auto [d, nd] : deplaces)
        for (auto [o, no] : occupants) QTest::addRow("%s, %s onto %s", sys, nd, no) << int(s) << int(d) << int(o);
  }
  void neverReplaces() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(int, deplace);
    QFETCH(int, occupant);
    QFETCH(int, systeme);
    SurFuse b{Montages::Fuse(systeme)};
    BM_MONTE_OU_SAUT(b.ok());
    creer(b, Genre(deplace), "item", "mien");
    creer(b, Genre(occupant), "pris", "autre");
    if (QTest::currentTestFailed()) return;
    const QMap<QByteArray, QByteArray> etat = b.etat();
    for (bool indique : {false, true}) {
      QCOMPARE(platform::moveNoReplaceAt(b.fd, "item", b.fd, "pris", genreDeplace(Genre(deplace), indique)), EEXIST);
      QCOMPARE(b.etat(), etat);
    }
  }

  // Another program acts between the steps of a way around: a file's old name
  // gone to a private name, checked there, linked under its new name; a
  // folder's new name claimed. Whatever it puts under either name keeps its
  // contents, and no content is lost.
  void betweenTheSteps_data() {
    colonneSysteme();
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<int>("pas");  // the step it acts at
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("attendu");  // what the move answers
    QTest::addColumn<QStringList>("apres");  // "name=contents" that must hold afterwards
    using Pas = platform::detail::Step;
    for (auto [s, sys] : kSystemes) {
      // Once the old name has left, a save there stays: the item moves on.
      QTest::addRow("%s, file: a save under the old name, once it left", sys)
          << int(s) << false << int(Pas::MoveDeparted) << "ancien-nouveau" << 0
          << QStringList{"item=nouveau venu", "neuf=mien"};
      QTest::addRow("%s, file: a save under the old name, once linked", sys)
          << int(s) << false << int(Pas::MoveLinked) << "ancien-nouveau" << 0
          << QStringList{"item=nouveau venu", "neuf=mien"};
      // The new name taken before the link: the item goes back.
      QTest::addRow("%s, file: the new name given to another file", sys)
          << int(s) << false << int(Pas::MoveChecked) << "neuf-nouveau" << EEXIST
          << QStringList{"item=mien", "neuf=nouveau venu"};
      QTest::addRow("%s, folder: a file in place of the claim", sys)
          << int(s) << true << int(Pas::MoveClaimed) << "neuf-nouveau" << EEXIST
          << QStringList{"item/f=mien", "neuf=nouveau venu"};
      QTest::addRow("%s, folder: a folder with contents in place of the claim", sys)
          << int(s) << true << int(Pas::MoveClaimed) << "neuf-plein" << EEXIST
          << QStringList{"item/f=mien", "neuf/g=nouveau venu"};
      QTest::addRow("%s, folder: a file put inside the claim", sys)
          << int(s) << true << int(Pas::MoveClaimed) << "dans-la-revendication" << EEXIST
          << QStringList{"item/f=mien", "neuf/g=nouveau venu"};
      QTest::addRow("%s, folder: a link to a folder outside in place of the claim", sys)
          << int(s) << true << int(Pas::MoveClaimed) << "neuf-lien" << EEXIST
          << QStringList{"item/f=mien", "dehors/g=dehors"};
    }
  }
  void betweenTheSteps() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(bool, dossier);
    QFETCH(int, pas);
    QFETCH(QString, action);
    QFETCH(int, attendu);
    QFETCH(QStringList, apres);
    QFETCH(int, systeme);
    SurFuse b{Montages::Fuse(systeme)};
    BM_MONTE_OU_SAUT(b.ok());
    b.fichier(dossier ? "item/f" : "item", "mien");
    b.fichier("dehors/g", "dehors");
    // The other program acts below the mount, as one on the other side of a
    // share; on sshfs, whose numbers belong to the names it shows, through
    // the mount, as one on this machine (what is done below is not seen).
    const QString ici = Montages::Fuse(systeme) == Montages::Fuse::Sshfs ? b.montage() : b.source();
    const auto fichier = [&](const QString& rel, const QByteArray& contenu) {
      QVERIFY(QDir(ici).mkpath(QFileInfo(ici + '/' + rel).path()));
      QVERIFY(TestSupport::makeRawFile(QFileInfo(ici + '/' + rel).path(), QFile::encodeName(QFileInfo(rel).fileName()),
                                       contenu));
    };
    int appels = 0;
    // The first time: a put-back's own steps may follow.
    platform::detail::setStepHook(platform::detail::Step(pas), [&](const platform::detail::StepAt&) {
      if (appels++ > 0) return;
      if (action == "ancien-nouveau") {
        fichier("item", "nouveau venu");
      } else if (action == "dans-la-revendication") {
        fichier("neuf/g", "nouveau venu");
      } else if (!dossier) {
        fichier("neuf", "nouveau venu");
      } else {
        // The claim goes away first.
        QVERIFY(QFile::rename(ici + "/neuf", ici + "/mis-de-cote"));
        if (action == "neuf-nouveau") fichier("neuf", "nouveau venu");
        else if (action == "neuf-plein") fichier("neuf/g", "nouveau venu");
        else QVERIFY(QFile::link(b.dessous("dehors"), ici + "/neuf"));
      }
    });
    const QList<QByteArray> contenus = treeContents(b.source());
    QCOMPARE(platform::moveNoReplaceAt(b.fd, "item", b.fd, "neuf"), attendu);
    platform::detail::setStepHook({});
    QCOMPARE(appels, 1);
    for (const QString& a : apres) {
      const QString nom = a.section('=', 0, 0);
      QCOMPARE(TestSupport::readFile(b.dessous(nom)), a.section('=', 1).toUtf8());
    }
    // Every content is still there (the program's own empty claim aside),
    // and nothing of the program's is left.
    QList<QByteArray> maintenant = treeContents(b.source());
    for (const QByteArray& c : contenus) QVERIFY2(maintenant.removeOne(c), c.constData());
    for (const QByteArray& n : b.etat().keys()) QVERIFY2(!n.contains(".bm-"), n.constData());
    if (action == "neuf-lien") QCOMPARE(treeState(b.dessous("dehors")), (QMap<QByteArray, QByteArray>{{"g", "dehors"}}));
  }

  // The file system's server goes away at a step of a file's move (its FUSE
  // process ends): the file stands whole under the name it had then, and
  // the private name it could not leave is said.
  void serverGone_data() {
    colonneSysteme();
    QTest::addColumn<int>("pas");
    QTest::addColumn<bool>("lie");  // the link was made
    using Pas = platform::detail::Step;
    for (auto [s, sys] : kSystemes) {
      QTest::addRow("%s, its old name gone aside", sys) << int(s) << int(Pas::MoveDeparted) << false;
      QTest::addRow("%s, linked under its new name", sys) << int(s) << int(Pas::MoveLinked) << true;
    }
  }
  void serverGone() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(int, systeme);
    QFETCH(int, pas);
    QFETCH(bool, lie);
    SurFuse b{Montages::Fuse(systeme)};
    BM_MONTE_OU_SAUT(b.ok());
    b.fichier("item", "mien");
    QByteArray prive;
    platform::detail::setStepHook(platform::detail::Step(pas), [&](const platform::detail::StepAt& at) {
      prive = at.other;
      QVERIFY(Montages::couper(b.montage()));
    });
    platform::Moved m;
    const int err = platform::moveNoReplaceAt(b.fd, "item", b.fd, "neuf", platform::MovedKind::NotFolder, &m);
    platform::detail::setStepHook({});
    QVERIFY(prive.startsWith(".bm-retrait-"));
    if (!lie) QVERIFY(err != 0);
    QCOMPARE(m.left.size(), size_t(1));
    QCOMPARE(m.left.front().folderFd, b.fd);
    QCOMPARE(m.left.front().name, prive);
    QMap<QByteArray, QByteArray> attendu{{prive, "mien"}};
    if (lie) attendu.insert("neuf", "mien");
    QCOMPARE(b.etat(), attendu);
  }

  // The two-step ways of Rename.h on the mount: a case-only change through a
  // temporary name, and the put-back, each for a file and a folder.
  void twoStepWays_data() {
    colonneSysteme();
    QTest::addColumn<bool>("dossier");
    for (auto [s, sys] : kSystemes) {
      QTest::addRow("%s, file", sys) << int(s) << false;
      QTest::addRow("%s, folder", sys) << int(s) << true;
    }
  }
  void twoStepWays() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(bool, dossier);
    QFETCH(int, systeme);
    SurFuse b{Montages::Fuse(systeme)};
    BM_MONTE_OU_SAUT(b.ok());
    b.fichier(dossier ? "Rapport/f" : "Rapport", "mien");
    b.fichier("pris", "autre");
    const platform::ItemIdentity item = b.identite("Rapport");
    const auto seul = [&](const QByteArray& nom) {
      QMap<QByteArray, QByteArray> attendu{{"pris", "autre"}};
      if (dossier) {
        attendu.insert(nom, "<dir>");
        attendu.insert(nom + "/f", "mien");
      } else {
        attendu.insert(nom, "mien");
      }
      return attendu;
    };
    // Through a temporary name, as on a disk that folds case. Where a link
    // gave the item another number (sshfs), the rename says which.
    platform::Moved m;
    m.expected = item;
    QCOMPARE(platform::detail::renameThroughTemporaryAt(b.fd, "Rapport", "RAPPORT", &m), 0);
    QCOMPARE(b.etat(), seul("RAPPORT"));
    // A case-only change as the pass asks it.
    m.expected = m.landed.known() ? m.landed : item;
    QVERIFY(platform::renameInFolder(b.fd, b.chemin("RAPPORT"), "rapport", nullptr, &m));
    QCOMPARE(b.etat(), seul("rapport"));
    platform::ItemIdentity item2 = m.landed.known() ? m.landed : m.expected;
    QVERIFY(b.identite("rapport").matches(item2));
    // A taken name: refused, both kept.
    QVERIFY(!platform::renameInFolder(b.fd, b.chemin("rapport"), "pris"));
    QCOMPARE(platform::detail::renameThroughTemporaryAt(b.fd, "rapport", "pris"), EEXIST);
    QCOMPARE(b.etat(), seul("rapport"));
    // A failed move went there and back by links: on sshfs the item then has
    // the number of its name made again.
    const auto relire = [&] {
      if (Montages::Fuse(systeme) == Montages::Fuse::Sshfs) item2 = b.identite("rapport");
      else QVERIFY(b.identite("rapport").matches(item2));
    };
    relire();
    // The put-back: the item goes back to its name, through a private name where it is checked.
    QByteArray egare;
    QVERIFY(!platform::returnTakenInFolder(b.fd, "rapport", item2, "pris", &egare));  // a name taken
    QVERIFY(egare.isEmpty());
    relire();
    QVERIFY(!platform::returnTakenInFolder(b.fd, "pris", item2, "libre", &egare));  // not the item expected
    QVERIFY(egare.isEmpty());
    QCOMPARE(b.etat(), seul("rapport"));
    QVERIFY(platform::returnTakenInFolder(b.fd, "rapport", item2, "Rapport", &egare));
    QCOMPARE(b.etat(), seul("Rapport"));
    // (On sshfs the put-back's link gives it the new name's own number.)
    if (Montages::Fuse(systeme) != Montages::Fuse::Sshfs) QVERIFY(b.identite("Rapport").matches(item2));
  }

  // A folder's move over a claim of ours that fails once the claim is made:
  // the look at the claim fails (the file system's server gone; or, on
  // bindfs, which lets every user in, the folder closed meanwhile to the
  // user nobody, who moves the folder), the
  // record's line cannot be written (a full disk: RLIMIT_FSIZE) and the
  // claim then goes, or cannot go (the folder below made immutable), or the
  // rename over the claim fails and the claim cannot go. The move answers an
  // error and the folder stands whole under its name. A claim that had to
  // stay is said (Moved::left) and its record kept: the next run in that
  // folder says it again, or removes it where the record proves it (bindfs,
  // the line written). The move runs in a child, whose run is then over.
  void folderClaimFails_data() {
    colonneSysteme();
    QTest::addColumn<QString>("cas");
    for (auto [s, sys] : kSystemes)
      for (const char* cas :
           {"server gone", "record full", "record full, folder immutable", "rename refused, folder immutable"})
        QTest::addRow("%s, %s", sys, cas) << int(s) << QString::fromLatin1(cas);
    QTest::newRow("bindfs, look refused") << int(Montages::Fuse::Bindfs) << "look refused";
  }
  void folderClaimFails() {
    using Pas = platform::detail::Step;
    BM_MONTAGES_OU_SAUT();
    QFETCH(int, systeme);
    QFETCH(QString, cas);
    SurFuse b{Montages::Fuse(systeme)};
    BM_MONTE_OU_SAUT(b.ok());
    b.fichier("item/f", "mien");
    const bool coupe = cas == "server gone", plein = cas.startsWith("record full");
    const bool fige = cas.endsWith("immutable"), ferme = cas == "look refused";
    if (fige && !DossierFige(b.source()).ok()) QSKIP("no immutable folders here");
    constexpr uid_t kPersonne = 65534;
    // Held open: nobody cannot reach it by its path.
    const int source = ::open(QFile::encodeName(b.source()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto fermer = qScopeGuard([&] { ::close(source); });
    if (ferme) QCOMPARE(::fchown(source, kPersonne, kPersonne), 0);
    const Pas pas = cas.startsWith("rename") ? Pas::MoveClaimed : Pas::ClaimMade;
    const FaitAilleurs r = dansUnEnfant([&](platform::Moved& m) {
      std::optional<TestSupport::LimiteTailleFichiers> limite;
      std::optional<DossierFige> immuable;
      bool fait = true;
      if (ferme) {
        ::setfsgid(kPersonne);
        ::setfsuid(kPersonne);
      }
      platform::detail::setStepHook(pas, [&](const platform::detail::StepAt&) {
        if (coupe) fait = Montages::couper(b.montage());
        if (ferme) fait = ::fchmod(source, 0) == 0;
        if (plein) fait = limite.emplace(1).active();
        if (fige) fait = fait && immuable.emplace(b.source()).ok();
      });
      const int err = platform::moveNoReplaceAt(b.fd, "item", b.fd, "neuf", platform::MovedKind::Folder, &m);
      return fait ? err : -2;
    });
    QVERIFY2(r.err > 0, qPrintable(QString::number(r.err)));
    if (plein && !fige) QCOMPARE(r.err, EFBIG);
    if (ferme) QCOMPARE(r.err, EACCES);
    QVERIFY(Montages::fermeturesArrivees(b.source()));
    const QMap<QByteArray, QByteArray> etat = b.etat();
    const QList<QByteArray> records = nomsDuProgramme(etat);
    QMap<QByteArray, QByteArray> attendu{{"item", "<dir>"}, {"item/f", "mien"}};
    if (plein && !fige) {
      QCOMPARE(r.laisses, QList<QByteArray>());
      QCOMPARE(etat, attendu);
      return;
    }
    QCOMPARE(r.laisses, QList<QByteArray>{"neuf"});
    QCOMPARE(records.size(), 1);
    QVERIFY2(records[0].startsWith(".bm-prise-"), records[0].constData());
    attendu.insert("neuf", "<dir>");
    attendu.insert(records[0], etat.value(records[0]));
    QCOMPARE(etat, attendu);

    // The next run there: through the mount, or the folder itself once the
    // server has gone.
    const QString dossier = coupe ? b.source() : b.montage();
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    const QStringList dits = platform::clearLeftoversAt(fd, dossier);
    ::close(fd);
    const bool prouvee = pas == Pas::MoveClaimed && Montages::Fuse(systeme) == Montages::Fuse::Bindfs;
    if (prouvee) {
      QCOMPARE(dits, QStringList());
      QCOMPARE(b.etat(), (QMap<QByteArray, QByteArray>{{"item", "<dir>"}, {"item/f", "mien"}}));
    } else {
      QCOMPARE(dits, QStringList{dossier + "/neuf"});
      QCOMPARE(b.etat(), attendu);
    }
  }

  // A folder's listing for the clean-ups that fails part way (the server
  // gone between two reads of a long listing) is no listing: a part of it
  // would let a name be taken for absent, or a folder for empty.
  void listingCutShort() {
    BM_MONTAGES_OU_SAUT();
    SurFuse b{Montages::Fuse::Bindfs};
    BM_MONTE_OU_SAUT(b.ok());
    for (int i = 0; i < 3000; ++i) b.fichier(QStringLiteral("un-nom-de-fichier-assez-long-%1").arg(i));
    int lus = 0;
    platform::detail::setStepHook(platform::detail::Step::FolderListing, [&](const platform::detail::StepAt&) {
      if (++lus == 1) QVERIFY(Montages::couper(b.montage()));
    });
    bool lisible = true;
    const std::vector<platform::FolderEntry> entrees = platform::folderEntries(b.fd, {}, &lisible);
    QVERIFY2(lus > 1 && lus < 3000, qPrintable(QString::number(lus)));  // what the test stands on
    QVERIFY(!lisible);
    QVERIFY(entrees.empty());
  }

  // A folder's move over a claim of ours whose rename fails (the folder
  // moved is immutable below bindfs): the claim is given up, moved aside
  // and looked at there, where the look is refused (the folder closed
  // meanwhile to nobody, who moves). Opened again, the claim goes back under
  // the name; still closed, it stays under the private name. Either way the
  // name it stands under is said and its record kept, for the next run.
  void claimGivenUpUnseen_data() {
    QTest::addColumn<bool>("rouvert");
    QTest::newRow("opened again: back under the name") << true;
    QTest::newRow("still closed: left aside") << false;
  }
  void claimGivenUpUnseen() {
    using Pas = platform::detail::Step;
    BM_MONTAGES_OU_SAUT();
    QFETCH(bool, rouvert);
    SurFuse b{Montages::Fuse::Bindfs};
    BM_MONTE_OU_SAUT(b.ok());
    b.fichier("item/f", "mien");
    const DossierFige immuable(b.dessous("item"));
    QVERIFY(immuable.ok());
    constexpr uid_t kPersonne = 65534;
    // Held open: nobody cannot reach it by its path.
    const int source = ::open(QFile::encodeName(b.source()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto fermer = qScopeGuard([&] {
      ::fchmod(source, 0755);
      ::close(source);
    });
    QCOMPARE(::fchown(source, kPersonne, kPersonne), 0);
    const FaitAilleurs r = dansUnEnfant([&](platform::Moved& m) {
      ::setfsgid(kPersonne);
      ::setfsuid(kPersonne);
      bool fait = true;
      platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
        if (at.step == Pas::ClaimAside) fait = fait && ::fchmod(source, 0) == 0;
        if (at.step == Pas::ClaimBack && rouvert) fait = fait && ::fchmod(source, 0700) == 0;
      });
      const int err = platform::moveNoReplaceAt(b.fd, "item", b.fd, "neuf", platform::MovedKind::Folder, &m);
      return fait ? err : -2;
    });
    QCOMPARE(::fchmod(source, 0755), 0);
    QCOMPARE(r.err, EEXIST);
    const QMap<QByteArray, QByteArray> etat = b.etat();
    const QList<QByteArray> noms = nomsDuProgramme(etat);
    QList<QByteArray> records, aside;
    for (const QByteArray& n : noms) (n.startsWith(".bm-prise-") ? records : aside) << n;
    QCOMPARE(records.size(), 1);
    QCOMPARE(aside.size(), rouvert ? 0 : 1);
    QCOMPARE(r.laisses, rouvert ? QList<QByteArray>{"neuf"} : aside);
    QCOMPARE(etat.value(rouvert ? "neuf" : aside.value(0)), QByteArray("<dir>"));
    QCOMPARE(etat.value("item/f"), QByteArray("mien"));
  }

  // On sshfs, whose names own their numbers, without hard links: a file
  // moves over an empty file of ours that claims the new name. Another
  // program on the server replaces that claim (keeping the name's number)
  // with a file of its own, with content or empty and of another mode:
  // before the claim is looked at, or, the record's line not written (a
  // full disk), as the claim is moved aside to be dropped. Their file stays
  // under the name, whole, the move answers EEXIST and the file moved
  // stands under its old name.
  void claimReplacedOnTheServer_data() {
    QTest::addColumn<bool>("aLaReprise");  // replaced as the claim is dropped
    QTest::addColumn<QByteArray>("contenu");
    for (bool reprise : {false, true}) {
      const char* quand = reprise ? "as it is dropped" : "before its look";
      QTest::addRow("%s, a file with content", quand) << reprise << QByteArray("le sien");
      QTest::addRow("%s, an empty file of mode 0644", quand) << reprise << QByteArray();
    }
  }
  void claimReplacedOnTheServer() {
    using Pas = platform::detail::Step;
    BM_MONTAGES_OU_SAUT();
    QFETCH(bool, aLaReprise);
    QFETCH(QByteArray, contenu);
    platform::detail::forgetFileSystems();
    SurFuse b{Montages::Fuse::Sshfs, Montages::Caches::Coupes, Montages::Liens::Refuses};
    BM_MONTE_OU_SAUT(b.ok());
    b.fichier("item", "mien");
    std::optional<TestSupport::LimiteTailleFichiers> limite;
    int remplacements = 0;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      // The record's name is written whole, its line no more.
      if (aLaReprise && at.step == Pas::MoveChecked) QVERIFY(limite.emplace(qsizetype(sizeof "neuf")).active());
      const bool ici = aLaReprise ? at.step == Pas::PrivateFree && at.name == "neuf" : at.step == Pas::MoveClaimed;
      if (!ici || remplacements++ > 0) return;
      limite.reset();
      QVERIFY(remplacerDessous(b.source(), "neuf", contenu, 0644));
    });
    platform::Moved m;
    const int err = platform::moveNoReplaceAt(b.fd, "item", b.fd, "neuf", platform::MovedKind::NotFolder, &m);
    platform::detail::setStepHook({});
    limite.reset();
    QCOMPARE(remplacements, 1);
    QCOMPARE(err, EEXIST);
    QCOMPARE(b.etat(), (QMap<QByteArray, QByteArray>{{"item", "mien"}, {"neuf", contenu}}));
    QCOMPARE(TestSupport::modeOf(b.dessous("neuf")), mode_t(0644));
    QCOMPARE(m.left.size(), size_t(0));
  }

  // On sshfs, whose names own their numbers: a file's move has made its new
  // name (a link, or a rename over a claim where links are refused), and
  // another program on the server replaces what stands there before the
  // move reads it, as an editor saves. Linked: the file still has its
  // private name; it goes back under its old name, the move answers EEXIST
  // and says the new name, where our link may have stood. Renamed over the
  // claim: the file took the new name whole, the move answers success with
  // nothing read of the new name. Either way nothing is lost.
  void landedReplacedOnTheServer_data() {
    QTest::addColumn<bool>("liens");
    QTest::newRow("linked") << true;
    QTest::newRow("renamed over a claim") << false;
  }
  void landedReplacedOnTheServer() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(bool, liens);
    platform::detail::forgetFileSystems();
    SurFuse b{Montages::Fuse::Sshfs, Montages::Caches::Coupes,
              liens ? Montages::Liens::Permis : Montages::Liens::Refuses};
    BM_MONTE_OU_SAUT(b.ok());
    b.fichier("item", "mien");
    int appels = 0;
    platform::detail::setStepHook(platform::detail::Step::MoveLanding, [&](const platform::detail::StepAt& at) {
      QCOMPARE(at.name, QByteArray("neuf"));
      QCOMPARE(at.other.isEmpty(), !liens);
      if (appels++ > 0) return;
      // Their program keeps the file it replaces, as a backup.
      if (!liens) QVERIFY(QFile::rename(b.dessous("neuf"), b.dessous("neuf~")));
      QVERIFY(remplacerDessous(b.source(), "neuf", "le sien", 0644));
    });
    platform::Moved m;
    const int err = platform::moveNoReplaceAt(b.fd, "item", b.fd, "neuf", platform::MovedKind::NotFolder, &m);
    platform::detail::setStepHook({});
    QCOMPARE(appels, 1);
    QVERIFY(!m.newLooked);
    QVERIFY(!m.landed.known());
    if (liens) {
      QCOMPARE(err, EEXIST);
      QCOMPARE(b.etat(), (QMap<QByteArray, QByteArray>{{"item", "mien"}, {"neuf", "le sien"}}));
      QCOMPARE(m.left.size(), size_t(1));
      QCOMPARE(m.left.front().folderFd, b.fd);
      QCOMPARE(m.left.front().name, QByteArray("neuf"));
    } else {
      QCOMPARE(err, 0);
      QCOMPARE(b.etat(), (QMap<QByteArray, QByteArray>{{"neuf", "le sien"}, {"neuf~", "mien"}}));
      QCOMPARE(m.left.size(), size_t(0));
    }
  }
};

QTEST_GUILESS_MAIN(TstPlatformMoveMontages)
#include "tst_platform_move_montages.moc"
