// A copy stays on one file system: a mount point inside the copied folder
// (a bind, a tmpfs, bindfs or sshfs) fails the copy and nothing is left
// behind; the removal of a killed copy's leftovers never enters another file
// system. Needs root and a private mount namespace (skipped with the reason
// otherwise).
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "platform/CopyDestination.h"
#include "platform/OpenWithin.h"
#include "tests/support/Montages.h"
#include "tests/support/NomsDuProgramme.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::entryNames;
using TestSupport::pidFini;
using TestSupport::TempTree;
using TestSupport::treeState;

static const bool espace = Montages::entrerEspacePrive();

namespace {
// Unmounts at the end of a test, so the temporary tree can go.
struct Montage {
  QString cible;
  ~Montage() {
    if (!cible.isEmpty()) Montages::demonter(cible);
  }
};

struct SansOpenat2 {
  explicit SansOpenat2(bool sans) { platform::detail::setWithoutOpenat2(sans); }
  ~SansOpenat2() { platform::detail::setWithoutOpenat2(false); }
};

// The FUSE file system a row names.
Montages::Fuse fuseNomme(const QString& nom) {
  return nom == "sshfs" ? Montages::Fuse::Sshfs : Montages::Fuse::Bindfs;
}
}  // namespace

class TstPlatformCopyMontages : public QObject {
  Q_OBJECT

 private slots:
  void pointDeMontageDansLaSource_data() {
    QTest::addColumn<QString>("montage");
    QTest::addColumn<bool>("sansOpenat2");
    for (bool sans : {false, true}) {
      const char* voie = sans ? ", mount ids" : ", openat2";
      QTest::addRow("bind mount of a folder%s", voie) << "dossier" << sans;
      QTest::addRow("bind mount of the same file system, deeper%s", voie) << "profond" << sans;
      QTest::addRow("tmpfs%s", voie) << "tmpfs" << sans;
      QTest::addRow("bind mount of a file%s", voie) << "fichier" << sans;
      QTest::addRow("bindfs%s", voie) << "bindfs" << sans;
      QTest::addRow("sshfs%s", voie) << "sshfs" << sans;
    }
  }
  void pointDeMontageDansLaSource() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(QString, montage);
    QFETCH(bool, sansOpenat2);
    TempTree t;
    t.makeFile("src/a", "A");
    t.makeFile("src/z/zz", "Z");
    t.makeFile("ailleurs/secret", "ne pas copier");
    t.makeDir("dest");
    Montage m;
    if (montage == "fichier") {
      t.makeFile("src/m", "dessous");
      m.cible = t.path("src/m");
      QVERIFY(Montages::lier(t.path("ailleurs/secret"), m.cible));
    } else if (montage == "tmpfs") {
      m.cible = t.makeDir("src/m");
      QVERIFY(Montages::tmpfs(m.cible));
      QVERIFY(TestSupport::makeRawFile(m.cible, "dans-tmpfs", "T"));
    } else if (montage.endsWith("fs")) {
      m.cible = t.makeDir("src/m");
      BM_MONTE_OU_SAUT(Montages::fuse(fuseNomme(montage), t.path("ailleurs"), m.cible));
    } else {
      m.cible = t.makeDir(montage == "profond" ? "src/z/y/m" : "src/m");
      QVERIFY(Montages::lier(t.path("ailleurs"), m.cible));
    }
    const auto source = treeState(t.path("src"));
    SansOpenat2 voie(sansOpenat2);
    QString erreur;
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("src"), {}, {}, &erreur));
    QVERIFY2(erreur.contains("/m"), qPrintable(erreur));
    QCOMPARE(entryNames(t.path("dest")), QStringList{});
    QCOMPARE(treeState(t.path("src")), source);
    QCOMPARE(TestSupport::readFile(t.path("ailleurs/secret")), QByteArray("ne pas copier"));
  }

  // The destination reached through a bind mount of a folder inside the
  // source: the copy would meet itself.
  void destinationDansLaSourceParUnMontage() {
    BM_MONTAGES_OU_SAUT();
    TempTree t;
    t.makeFile("src/a", "A");
    t.makeFile("src/sous/x/f", "F");
    Montage m{t.makeDir("vue")};
    QVERIFY(Montages::lier(t.path("src/sous/x"), m.cible));
    const auto avant = treeState(t.path("src"));
    QVERIFY(!parChemin::copy(platform::CopyDestination(m.cible), t.path("src")));
    QCOMPARE(treeState(t.path("src")), avant);
  }

  // A killed copy's leftover with something mounted on it (or inside it) is
  // not removed through that mount.
  void resteMonteNonTraverse_data() {
    QTest::addColumn<QString>("montage");
    for (const char* m : {"bind", "bindfs", "sshfs"}) QTest::newRow(m) << QString::fromLatin1(m);
  }
  void resteMonteNonTraverse() {
    BM_MONTAGES_OU_SAUT();
    QFETCH(QString, montage);
    TempTree t;
    const QByteArray mort = pidFini();
    t.makeFile("source.txt", "s");
    t.makeFile("ailleurs/secret", "garder");
    const QString monte = QString::fromLatin1(TestSupport::nomMort("copy", mort, 0));
    t.makeFile("dest/" + QString::fromLatin1(TestSupport::nomMort("copy", mort, 1)) + "/f", "reste");
    Montage dessus{t.makeDir("dest/" + monte)};
    if (montage == "bind") {
      QVERIFY(Montages::lier(t.path("ailleurs"), dessus.cible));
    } else {
      BM_MONTE_OU_SAUT(Montages::fuse(fuseNomme(montage), t.path("ailleurs"), dessus.cible));
    }
    QVERIFY(parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("source.txt")));
    QCOMPARE(TestSupport::readFile(t.path("ailleurs/secret")), QByteArray("garder"));
    QCOMPARE(entryNames(t.path("dest")), (QStringList{monte, "source.txt"}));
  }
};

QTEST_MAIN(TstPlatformCopyMontages)
#include "tst_platform_copy_montages.moc"
