// The FUSE mounts the tests of other file systems stand on (bindfs, and
// sshfs against the test's own sshd, in a private mount namespace: root
// only) behave as the file systems they stand for: every flag of renameat2
// and O_TMPFILE refused; on sshfs each name its own inode number, kept when
// the server puts another file under the name, which the program tells by
// what it looks like; a taken name refused by a link and a mkdir, replaced
// by a plain rename.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QtTest>

#include "platform/FileSystemFacts.h"
#include "platform/HeldItem.h"
#include "platform/PermItem.h"
#include "platform/PlacedItem.h"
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
    QCOMPARE(m.etat(), (QMap<QByteArray, QByteArray>{{"a", "A"}, {"b", "B"}}));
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
    QCOMPARE(m.etat(), (QMap<QByteArray, QByteArray>{{"c", "A"}, {"d", "A"}}));
  }

  // A file changed below the mount after it was added as a row (PlacedItem)
  // or chosen in a tool (HeldItem), as a program on the server changes it
  // (seen at once: no caches, as past sshfs's 20 s). Replaced, by a new file
  // renamed over its name: bindfs shows another number; on sshfs the name
  // keeps its own, and what the file looks like (size, time in whole
  // seconds) tells it. Written in place, it keeps its number on both: bindfs
  // reaches it, sshfs cannot tell it from a replacement and refuses it.
  void vuSurLeServeur_data() {
    QTest::addColumn<int>("genre");
    QTest::addColumn<QByteArray>("changement");
    QTest::addColumn<bool>("atteint");
    for (const auto& [genre, nom] : {std::pair{Montages::Fuse::Bindfs, "bindfs"}, {Montages::Fuse::Sshfs, "sshfs"}}) {
      const bool sshfs = genre == Montages::Fuse::Sshfs;
      QTest::addRow("%s, unchanged", nom) << int(genre) << QByteArray("aucun") << true;
      QTest::addRow("%s, written in place", nom) << int(genre) << QByteArray("sur place") << !sshfs;
      QTest::addRow("%s, replaced, another size", nom) << int(genre) << QByteArray("la version du serveur") << false;
      QTest::addRow("%s, replaced, same size, another second", nom) << int(genre) << QByteArray("le sien") << false;
    }
  }
  void vuSurLeServeur() {
    QFETCH(int, genre);
    QFETCH(QByteArray, changement);
    QFETCH(bool, atteint);
    BM_MONTAGES_OU_SAUT();
    // What a file system's numbers do is learned by its device number, which
    // the mount of the row before may have had.
    platform::detail::forgetFileSystems();
    MontageFuse m{Montages::Fuse(genre), Montages::Caches::Coupes};
    BM_MONTE_OU_SAUT(m.ok());
    const QString f = m.fichier("f", "le mien");
    const QByteArray dessous = QFile::encodeName(m.dessous("f"));
    const struct timespec date[2] = {{UTIME_OMIT, UTIME_OMIT}, {1'600'000'000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, dessous.constData(), date, 0), 0);
    const platform::ItemPlace place = platform::placeOf(f);
    const platform::PermItem choisi = platform::readPermItem(f);
    QVERIFY(place.known() && place.seen.known() && choisi.ok);
    if (changement == "sur place") {
      const int fd = ::open(dessous.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
      QVERIFY(fd >= 0);
      QCOMPARE(::write(fd, "!", 1), 1);
      ::close(fd);
    } else if (changement != "aucun") {
      m.fichier("f.sauve", changement);
      const QByteArray sauve = QFile::encodeName(m.dessous("f.sauve"));
      const struct timespec autre[2] = {{UTIME_OMIT, UTIME_OMIT}, {1'600'000'001, 0}};
      QCOMPARE(::utimensat(AT_FDCWD, sauve.constData(), autre, 0), 0);
      QCOMPARE(::rename(sauve.constData(), dessous.constData()), 0);
    }
    const platform::PlacedItem rangee(f, place);
    QCOMPARE(rangee.ok(), atteint);
    if (!atteint) QCOMPARE(rangee.errorCode(), ESTALE);
    const platform::HeldItem outil(choisi.path, choisi.identity, choisi.look);
    QCOMPARE(outil.isHeld(), atteint);
    QCOMPARE(m.etat().keys(), QList<QByteArray>{"f"});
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
    QCOMPARE(m.etat(),
             (QMap<QByteArray, QByteArray>{{"a", "A"}, {"pris", "P"}, {"dossier", "<dir>"}, {"dossier/dedans", "D"}}));
    QCOMPARE(::renameat(r.fd, "a", r.fd, "pris"), 0);
    QCOMPARE(m.etat(),
             (QMap<QByteArray, QByteArray>{{"pris", "A"}, {"dossier", "<dir>"}, {"dossier/dedans", "D"}}));
  }
};

QTEST_GUILESS_MAIN(TstPlatformMontagesFuse)
#include "tst_platform_montages_fuse.moc"
