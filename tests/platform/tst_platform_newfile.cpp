// A new item of ours taking the place of the item seen under a name: in one
// swap where the file system has it, else by moving the old item aside
// beside its name first (the way of the file systems without rename flags,
// driven here on the test's own file system). Only the item seen ever makes
// way; whatever another program put under the name stays, and no temporary
// of ours is left.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "platform/NewFile.h"
#include "platform/TemporaryNames.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;
using TestSupport::entryNames;
using TestSupport::readFile;

namespace {
struct Dossier {
  TempTree t;
  QString racine = t.makeDir("d");
  int fd = ::open(QFile::encodeName(racine).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ~Dossier() { ::close(fd); }

  struct stat voir(const char* nom) const {
    struct stat st {};
    ::fstatat(fd, nom, &st, AT_SYMLINK_NOFOLLOW);
    return st;
  }
  // Our new file under a temporary name, and its identity.
  QByteArray notre(platform::ItemIdentity* fait) const {
    const QByteArray nom = platform::temporaryName("ecrit");
    const int f = ::openat(fd, nom.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
    if (f < 0 || ::write(f, "nouveau", 7) != 7) qFatal("temporary not made");
    *fait = platform::identityOfFd(f);
    ::close(f);
    return nom;
  }
};
}  // namespace

class TstPlatformNewFile : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { platform::detail::setTakePlaceHook({}); }

  void prendLaPlace_data() {
    QTest::addColumn<bool>("echange");      // the one-step swap, else the move aside
    QTest::addColumn<QString>("ancien");    // the item seen: "fichier" or "lien"
    QTest::addColumn<QString>("ensuite");   // what another program does after the look
    QTest::addColumn<int>("erreur");
    for (bool echange : {true, false}) {
      const char* voie = echange ? "swap" : "moved aside";
      for (const char* ancien : {"fichier", "lien"}) {
        QTest::addRow("%s, %s", voie, ancien) << echange << ancien << "" << 0;
        QTest::addRow("%s, %s gone", voie, ancien) << echange << ancien << "parti" << int(ENOENT);
        QTest::addRow("%s, %s replaced by a file", voie, ancien) << echange << ancien << "fichier" << int(EAGAIN);
        QTest::addRow("%s, %s replaced by a folder", voie, ancien) << echange << ancien << "dossier" << int(EAGAIN);
      }
    }
  }
  void prendLaPlace() {
    QFETCH(bool, echange);
    QFETCH(QString, ancien);
    QFETCH(QString, ensuite);
    QFETCH(int, erreur);
    Dossier d;
    const QString nom = d.racine + "/nom";
    const QString cible = d.t.makeFile("cible", "ne pas toucher");
    if (ancien == "lien") d.t.makeLink("d/nom", cible);
    else d.t.makeFile("d/nom", "ancien");
    const struct stat vu = d.voir("nom");
    platform::ItemIdentity fait;
    const QByteArray notre = d.notre(&fait);
    // Made while the old item still stands: never its identity again.
    if (ensuite == "fichier") d.t.makeFile("leur", "le leur");
    if (ensuite == "dossier") d.t.makeFile("leur/dedans", "le leur");
    if (!ensuite.isEmpty()) QVERIFY(QFile::remove(nom));
    if (ensuite == "fichier" || ensuite == "dossier") QVERIFY(QFile::rename(d.t.path("leur"), nom));

    const int err = echange ? platform::takePlaceAt(d.fd, "nom", notre, fait, vu)
                            : platform::detail::takePlaceByMovingAsideAt(d.fd, "nom", notre, fait, vu);
    QCOMPARE(err, erreur);
    QCOMPARE(readFile(cible), QByteArray("ne pas toucher"));
    if (ensuite.isEmpty()) QCOMPARE(readFile(nom), QByteArray("nouveau"));
    if (ensuite == "parti") QVERIFY(!QFileInfo::exists(nom) && !QFileInfo(nom).isSymLink());
    if (ensuite == "fichier") QCOMPARE(readFile(nom), QByteArray("le leur"));
    if (ensuite == "dossier") QCOMPARE(readFile(nom + "/dedans"), QByteArray("le leur"));
    QCOMPARE(entryNames(d.racine), ensuite == "parti" ? QStringList() : QStringList{"nom"});
  }

  // An item put under the name while the old one stands aside: the new one
  // does not come in, and the old one stays beside its name, under a name
  // that no clean-up takes for a leftover of ours.
  void unElementMisEntreLesEtapes() {
    Dossier d;
    d.t.makeFile("d/nom", "ancien");
    const struct stat vu = d.voir("nom");
    platform::ItemIdentity fait;
    const QByteArray notre = d.notre(&fait);
    QByteArray aCote;
    platform::detail::setTakePlaceHook([&](const QByteArray& nom) {
      aCote = nom;
      d.t.makeFile("d/nom", "le leur");
    });
    QCOMPARE(platform::detail::takePlaceByMovingAsideAt(d.fd, "nom", notre, fait, vu), EEXIST);
    QVERIFY(aCote.startsWith("nom.bm-ancien-"));
    QVERIFY(!platform::isTemporaryName(aCote) && !platform::isAbandonedTemporary(aCote));
    QCOMPARE(readFile(d.racine + "/nom"), QByteArray("le leur"));
    QCOMPARE(readFile(d.racine + '/' + QString::fromLatin1(aCote)), QByteArray("ancien"));
    QCOMPARE(entryNames(d.racine), (QStringList{"nom", QString::fromLatin1(aCote)}));
  }
};

QTEST_GUILESS_MAIN(TstPlatformNewFile)
#include "tst_platform_newfile.moc"
