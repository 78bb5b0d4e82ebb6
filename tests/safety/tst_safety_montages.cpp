// Every recursive delete of the program stays on one file system: a mount
// point inside the item (a bind mount of another folder, of the folder being
// cleaned itself, or a tmpfs) is a failure of the item, and nothing below the
// mount is touched. Real mounts, in a private mount namespace (root only;
// skipped with the reason elsewhere).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>
#include <functional>

#include "platform/Delete.h"
#include "platform/NameCodec.h"
#include "tests/elementops/FenetreElements.h"
#include "tests/support/Montages.h"
#include "tests/support/TestSupport.h"
#include "texts/Localisation.h"
#include "tools/cldoss/NettoiRun.h"
#include "tools/cldoss/NomsAeffacer.h"
#include "util/FnctsFlags.h"
#include "tests/support/ParChemin.h"

using TestSupport::TempTree;
using TestSupport::treeState;

static const bool g_espace = Montages::entrerEspacePrive();

namespace {
// What is mounted inside the item to delete.
enum class Montage {
  Ailleurs,  // a bind mount of a folder outside the tree
  Parent,    // a bind mount of the folder holding the item (the same file system, the same device)
  Tmpfs,     // another file system
  Element,   // the item itself is a tmpfs
};

// The state of a tree less the item's own entries (those named `nom` or below it).
QMap<QByteArray, QByteArray> sans(QMap<QByteArray, QByteArray> s, const QString& nom) {
  const QByteArray n = QFile::encodeName(nom);
  for (auto it = s.begin(); it != s.end();)
    it = it.key() == n || it.key().startsWith(n + '/') ? s.erase(it) : std::next(it);
  return s;
}

// ROOT holds unmatched items beside the item `victime` (a folder), and a
// folder "dehors" lies outside of it all; a mount is made at victime/m (or
// over the item itself). Unmounted at the end.
struct Arbre {
  TempTree t;
  TempTree dehors;
  QString nom, root, victime, point;
  bool ok = false;
  QMap<QByteArray, QByteArray> monte, reste;

  explicit Arbre(Montage montage, const QString& n = QStringLiteral("v")) : nom(n) {
    root = t.root();
    t.makeFile("keep.txt", "k");
    t.makeFile("sub/file", "f");
    t.makeFile("zz/deep/x", "x");
    dehors.makeFile("o1", "o");
    dehors.makeFile("o2/deep/o3", "o");
    victime = t.makeDir(nom);
    t.makeFile(nom + "/a.txt");
    point = montage == Montage::Element ? victime : t.makeDir(nom + "/m");
    switch (montage) {
      case Montage::Ailleurs: ok = Montages::lier(dehors.root(), point); break;
      case Montage::Parent: ok = Montages::lier(root, point); break;
      case Montage::Tmpfs:
      case Montage::Element: {
        ok = Montages::tmpfs(point);
        QFile f(point + "/monte.txt");
        ok = ok && f.open(QIODevice::WriteOnly) && f.write("m") == 1;
        ok = ok && QDir().mkpath(point + "/monte/profond");
        break;
      }
    }
    monte = dessous();
    reste = horsVictime();
  }
  ~Arbre() {
    if (ok) Montages::demonter(point);
  }
  // What the mount shows (less the item itself, when the mount shows its parent).
  QMap<QByteArray, QByteArray> dessous() const { return sans(treeState(point), nom); }
  // The tree outside the item, and the outside folder.
  QMap<QByteArray, QByteArray> horsVictime() const {
    QMap<QByteArray, QByteArray> s = sans(treeState(root), nom);
    for (auto [k, v] : treeState(dehors.root()).asKeyValueRange()) s.insert("dehors/" + k, v);
    return s;
  }
  // Nothing below the mount, nothing outside the item was touched.
  bool intact() const { return dessous() == monte && horsVictime() == reste; }
};

NomsAeffacer nomsCoches() {
  return NomsAeffacer({QStringLiteral("Icon\r"), QStringLiteral(".DS_Store")}, {true, true});
}
}  // namespace

class TstSafetyMontages : public QObject {
  Q_OBJECT
 private slots:
  void init() { Fncts::ArretUrg = false; }
  void cleanup() {
    Fncts::ArretUrg = false;
    Seams::resetAll();
  }

  // The two deletes of platform/: a failure, and the mounted files and
  // everything outside the item stay.
  void suppressionsDuPlatform_data() {
    QTest::addColumn<int>("montage");
    QTest::addColumn<int>("suppression");
    const char* noms[] = {"deleteTree", "deleteTreeAt", "removeChosenAt"};
    for (int s = 0; s < 3; ++s)
      for (auto [m, nom] : {std::pair{Montage::Ailleurs, "bind of another folder"},
                            std::pair{Montage::Parent, "bind of the parent"}, std::pair{Montage::Tmpfs, "tmpfs"},
                            std::pair{Montage::Element, "item is a tmpfs"}})
        QTest::addRow("%s, %s", noms[s], nom) << int(m) << s;
  }
  void suppressionsDuPlatform() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(int, montage);
    QFETCH(int, suppression);
    Arbre a{Montage(montage)};
    QVERIFY(a.ok);
    QString erreur;
    switch (suppression) {
      case 0:
        QVERIFY(!parChemin::deleteTree(a.victime, &erreur));
        // It goes on after the mount point: what it could delete is gone.
        if (Montage(montage) != Montage::Element) QVERIFY(!QFile::exists(a.victime + "/a.txt"));
        break;
      case 1: {
        const int fd = ::open(QFile::encodeName(a.root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QCOMPARE(platform::deleteTreeAt(fd, "v", a.victime, {}, &erreur), platform::DeleteOutcome::Failed);
        ::close(fd);
        break;
      }
      default: {
        // A chosen item: it stays under its own name, never put aside.
        const int fd = ::open(QFile::encodeName(a.root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat vu;
        QCOMPARE(::fstatat(fd, "v", &vu, AT_SYMLINK_NOFOLLOW), 0);
        QCOMPARE(platform::removeChosenAt(fd, "v", a.victime, vu, {}, &erreur, true), platform::DeleteOutcome::Failed);
        ::close(fd);
        QVERIFY(QFileInfo(a.victime).isDir());
        break;
      }
    }
    QVERIFY2(a.intact(), qPrintable(erreur));
    QVERIFY(QFileInfo(a.point).isDir());
  }

  // The cleaner: the matched folder holding a mount point is reported (#E2),
  // the run ends there, and no unmatched item of the chosen folder, nothing
  // below the mount, is deleted.
  void nettoyage_data() {
    QTest::addColumn<int>("montage");
    QTest::addColumn<QString>("nom");
    QTest::newRow("the chosen folder bound inside .DS_Store") << int(Montage::Parent) << ".DS_Store";
    QTest::newRow("another folder bound inside Icon\\r") << int(Montage::Ailleurs) << "Icon\r";
    QTest::newRow("a tmpfs inside .DS_Store") << int(Montage::Tmpfs) << ".DS_Store";
    QTest::newRow("a tmpfs mounted as .DS_Store") << int(Montage::Element) << ".DS_Store";
  }
  void nettoyage() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(int, montage);
    QFETCH(QString, nom);
    Arbre a{Montage(montage), nom};
    QVERIFY(a.ok);
    NettoiOps ops;
    ops.arretDemande = [] { return Fncts::ArretUrg.load(); };
    ops.demanderArret = [] { Fncts::ArretUrg = true; };
    NettoiRun run(nomsCoches(), ops);
    run.parcourir(a.root);
    QCOMPARE(run.lignes(), QStringList{QStringLiteral(" \u2022 #E2\t") + a.victime + '/'});
    QVERIFY(a.intact());
  }

  // The cleaner's search itself still crosses mounts: a matched file inside
  // a mounted, unmatched folder is deleted there, and a bind mount of the
  // chosen folder below it is not walked twice.
  void rechercheTraverseLesMontages() {
    BM_MONTAGES_OU_SAUT();
    TempTree t;
    t.makeFile(".DS_Store");
    t.makeFile("garde.txt", "g");
    const QString tmp = t.makeDir("t"), lie = t.makeDir("b/m");
    QVERIFY(Montages::tmpfs(tmp));
    QVERIFY(Montages::lier(t.root(), lie));
    t.makeFile("t/d/.DS_Store");
    t.makeFile("t/garde.txt", "g");
    // The chosen folder's own match is kept, so a second walk of it would ask again.
    QStringList questions;
    NettoiOps ops;
    ops.confirmer = [&](const QString& chemin) {
      questions << chemin;
      return chemin == t.path(".DS_Store") ? ReponseSupp::NePasSupprimer : ReponseSupp::Supprimer;
    };
    NettoiRun run(nomsCoches(), ops);
    run.parcourir(t.root());
    QVERIFY(run.lignes().isEmpty());
    QCOMPARE(questions, (QStringList{t.path(".DS_Store"), t.path("t/d/.DS_Store")}));
    QVERIFY(!QFile::exists(t.path("t/d/.DS_Store")));
    QCOMPARE(TestSupport::readFile(t.path("t/garde.txt")), QByteArray("g"));
    QCOMPARE(TestSupport::readFile(t.path("garde.txt")), QByteArray("g"));
    Montages::demonter(lie);
    Montages::demonter(tmp);
  }

  // The element command on a folder holding a mount point: the element
  // fails (one beep after the question's), the mounted files stay.
  void suppressionDUnElement() {
    BM_MONTAGES_OU_SAUT();
    Arbre a(Montage::Ailleurs);
    QVERIFY(a.ok);
    FenetreElements f;
    Seams::pushFileAnswer(a.victime);
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    QVERIFY(f.commande("FichierEffDoss"));
    QVERIFY(f.attendreFin());
    QCOMPARE(f.bips(), 2);
    QVERIFY(f.sons().isEmpty());
    QVERIFY(a.intact());
  }

  // The rows: the row of the folder holding the mount stays, the other
  // selected row's element is deleted, and the failure is told.
  void suppressionDesRangees() {
    BM_MONTAGES_OU_SAUT();
    Arbre a(Montage::Tmpfs);
    QVERIFY(a.ok);
    FenetreElements f;
    const int rv = f.ajouter(a.victime);
    const int rk = f.ajouter(a.root + "/keep.txt");
    f.selectionner({rv, rk});
    Seams::pushMessageAnswer(Localisation::Btn_Supp());
    Seams::pushMessageAnswer(Localisation::Btn_Ok());
    QVERIFY(f.commande("FichierEffSelElts"));
    QVERIFY(f.attendreFin());
    QCOMPARE(f.messages().value(1).message, Localisation::Txt_CertainsEltSelPb());
    QCOMPARE(f.modele().nbRangees(), 1);
    QCOMPARE(f.modele().rangee(0).chemin, a.victime + '/');
    QVERIFY(!QFile::exists(a.root + "/keep.txt"));
    QCOMPARE(a.dessous(), a.monte);
  }
};

QTEST_MAIN(TstSafetyMontages)
#include "tst_safety_montages.moc"
