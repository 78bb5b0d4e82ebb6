// The FUSE mounts the tests of other file systems stand on (bindfs, and
// sshfs against the test's own sshd, in a private mount namespace: root
// only) behave as the file systems they stand for: every flag of renameat2
// and O_TMPFILE refused; on sshfs each name its own inode number; a taken
// name refused by a link and a mkdir, replaced by a plain rename.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QtTest>

#include "tests/support/MontageFuse.h"
#include "tests/support/Montages.h"
#include "tests/support/TestSupport.h"

static const bool g_espace = Montages::entrerEspacePrive();

namespace {
// The mount's root, held for the calls through it.
struct Racine {
  int fd;
  explicit Racine(const MontageFuse& m)
      : fd(::open(QFile::encodeName(m.montage()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~Racine() {
    if (fd >= 0) ::close(fd);
  }
  struct stat lire(const char* nom) const {
    struct stat st {};
    if (::fstatat(fd, nom, &st, AT_SYMLINK_NOFOLLOW) != 0) st.st_ino = 0;
    return st;
  }
};

// errno of a call that must fail, or 0 when it did not.
int erreur(int resultat) { return resultat == -1 ? errno : 0; }

void genres() {
  QTest::addColumn<int>("genre");
  QTest::addColumn<bool>("numeroParNom");  // each name its own inode number
  QTest::newRow("bindfs") << int(Montages::Fuse::Bindfs) << false;
  QTest::newRow("sshfs") << int(Montages::Fuse::Sshfs) << true;
}
}  // namespace

class TstPlatformMontagesFuse : public QObject {
  Q_OBJECT
 private slots:
  // Every flag of renameat2 refused, and the unnamed file.
  void drapeauxRefuses_data() { genres(); }
  void drapeauxRefuses() {
    QFETCH(int, genre);
    BM_MONTAGES_OU_SAUT();
    QElapsedTimer montage;
    montage.start();
    MontageFuse m{Montages::Fuse(genre)};
    BM_MONTE_OU_SAUT(m.ok());
    qInfo("%s mounted in %lld ms", Montages::nom(m.genre()), montage.elapsed());
    m.fichier("a", "A");
    m.fichier("b", "B");
    const Racine r(m);
    QVERIFY(r.fd >= 0);
    QCOMPARE(erreur(::renameat2(r.fd, "a", r.fd, "c", RENAME_NOREPLACE)), EINVAL);
    QCOMPARE(erreur(::renameat2(r.fd, "a", r.fd, "b", RENAME_EXCHANGE)), EINVAL);
    const int anonyme = ::openat(r.fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const int e = erreur(anonyme);
    if (anonyme >= 0) ::close(anonyme);
    QCOMPARE(e, EOPNOTSUPP);
    QCOMPARE(TestSupport::treeState(m.source()), (QMap<QByteArray, QByteArray>{{"a", "A"}, {"b", "B"}}));
  }

  // A hard link: on sshfs another number and a count of 1, on bindfs the
  // item's. A rename keeps the number, a second look finds the same one.
  void numeros_data() { genres(); }
  void numeros() {
    QFETCH(int, genre);
    QFETCH(bool, numeroParNom);
    BM_MONTAGES_OU_SAUT();
    MontageFuse m{Montages::Fuse(genre)};
    BM_MONTE_OU_SAUT(m.ok());
    m.fichier("a", "A");
    const Racine r(m);
    QVERIFY(r.fd >= 0);
    const struct stat a = r.lire("a");
    QVERIFY(a.st_ino != 0);
    QCOMPARE(r.lire("a").st_ino, a.st_ino);
    QCOMPARE(::linkat(r.fd, "a", r.fd, "b", 0), 0);
    const struct stat b = r.lire("b");
    QCOMPARE(b.st_ino != r.lire("a").st_ino, numeroParNom);
    QCOMPARE(b.st_nlink, nlink_t(numeroParNom ? 1 : 2));
    QCOMPARE(::renameat(r.fd, "b", r.fd, "c"), 0);
    QCOMPARE(r.lire("c").st_ino, b.st_ino);
    QCOMPARE(::renameat(r.fd, "a", r.fd, "d"), 0);
    QCOMPARE(r.lire("d").st_ino, a.st_ino);
    // The same item below, under both names.
    QCOMPARE(TestSupport::treeState(m.source()), (QMap<QByteArray, QByteArray>{{"c", "A"}, {"d", "A"}}));
  }

  // A taken name, by a file or a folder: a link and a mkdir refuse it, a
  // plain rename replaces the file.
  void nomPris_data() { genres(); }
  void nomPris() {
    QFETCH(int, genre);
    BM_MONTAGES_OU_SAUT();
    MontageFuse m{Montages::Fuse(genre)};
    BM_MONTE_OU_SAUT(m.ok());
    m.fichier("a", "A");
    m.fichier("pris", "P");
    m.fichier("dossier/dedans", "D");
    const Racine r(m);
    QVERIFY(r.fd >= 0);
    for (const char* pris : {"pris", "dossier"}) {
      QCOMPARE(erreur(::linkat(r.fd, "a", r.fd, pris, 0)), EEXIST);
      QCOMPARE(erreur(::mkdirat(r.fd, pris, 0700)), EEXIST);
    }
    QCOMPARE(TestSupport::treeState(m.source()),
             (QMap<QByteArray, QByteArray>{{"a", "A"}, {"pris", "P"}, {"dossier", "<dir>"}, {"dossier/dedans", "D"}}));
    QCOMPARE(::renameat(r.fd, "a", r.fd, "pris"), 0);
    QCOMPARE(TestSupport::treeState(m.source()),
             (QMap<QByteArray, QByteArray>{{"pris", "A"}, {"dossier", "<dir>"}, {"dossier/dedans", "D"}}));
  }
};

QTEST_GUILESS_MAIN(TstPlatformMontagesFuse)
#include "tst_platform_montages_fuse.moc"
