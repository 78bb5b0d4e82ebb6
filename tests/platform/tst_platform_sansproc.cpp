// Without /proc (a tmpfs hides it, in a private mount namespace): a file
// written at a chosen name goes through a temporary name of ours instead of
// an unnamed file (as on a file system without unnamed files), and the alias
// keeper's chosen folder and link targets are found name by name. The
// results are those of the ordinary ways. With a /proc that hides other
// accounts' processes (hidepid), a run of another account still counts as
// going on.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>

#include "platform/AliasRacine.h"
#include "platform/NomChoisi.h"
#include "platform/TemporaryNames.h"
#include "tests/support/LiensTest.h"
#include "tests/support/Montages.h"
#include "tests/support/NomsDuProgramme.h"
#include "tests/support/TestSupport.h"

using LiensTest::reel;
using LiensTest::texteLien;
using TestSupport::TempTree;

static const bool espace = Montages::entrerEspacePrive();

class TstPlatformSansProc : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    (void)espace;
    BM_MONTAGES_OU_SAUT();
    QVERIFY(Montages::tmpfs("/proc"));
    QVERIFY(::access("/proc/self/fd", F_OK) != 0);
  }
  // /proc back for what runs at exit (the leak checker reads it).
  void cleanupTestCase() {
    if (Montages::disponible()) Montages::demonter("/proc");
  }

  void ecrire_data() {
    QTest::addColumn<QString>("avant");
    QTest::addColumn<bool>("change");  // another item put at the name after the choice
    QTest::addColumn<int>("erreur");
    QTest::newRow("free") << "rien" << false << 0;
    QTest::newRow("a private file") << "fichier" << false << 0;
    QTest::newRow("a link") << "lien" << false << 0;
    QTest::newRow("a broken link") << "casse" << false << 0;
    QTest::newRow("free, then taken") << "rien" << true << int(EEXIST);
    QTest::newRow("a file, then another") << "fichier" << true << int(EAGAIN);
  }
  void ecrire() {
    QFETCH(QString, avant);
    QFETCH(bool, change);
    QFETCH(int, erreur);
    TempTree t;
    t.makeFile("ailleurs/cible.txt", "ne pas toucher");
    t.makeDir("L");
    const QString chemin = t.path("L/liste.txt");
    if (avant == "fichier") {
      t.makeFile("L/liste.txt", "ancienne");
      QVERIFY(::chmod(QFile::encodeName(chemin).constData(), 0600) == 0);
    }
    if (avant == "lien") t.makeLink("L/liste.txt", t.path("ailleurs/cible.txt"));
    if (avant == "casse") t.makeLink("L/liste.txt", t.path("ailleurs/absent.txt"));
    const platform::NomChoisi nom(chemin);
    if (change) {
      t.makeFile("L/autre", "à l'utilisateur");
      QVERIFY(::rename(QFile::encodeName(t.path("L/autre")).constData(), QFile::encodeName(chemin).constData()) == 0);
    }
    const auto ailleurs = TestSupport::treeState(t.path("ailleurs"));
    QCOMPARE(nom.ecrire("nouvelle\r\n", "essai"), erreur);
    QCOMPARE(TestSupport::treeState(t.path("ailleurs")), ailleurs);
    QCOMPARE(TestSupport::entryNames(t.path("L")), QStringList{"liste.txt"});  // nothing of ours left
    QCOMPARE(TestSupport::readFile(chemin), QByteArray(erreur ? "à l'utilisateur" : "nouvelle\r\n"));
    QCOMPARE(texteLien(chemin), QString("<none>"));
    if (avant == "fichier" && !change) QCOMPARE(QFileInfo(chemin).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
  }

  // The chosen folder and the targets of its links, found name by name.
  void racineEtCibles() {
    TempTree t;
    t.makeDir("vrai/Photos/Albums");
    t.makeLink("via", t.path("vrai"));
    t.makeLink("vrai/Photos/l", "Albums");
    t.makeLink("vrai/Photos/casse", "absent");
    const platform::AliasRacine r(t.path("via/Photos"));
    QVERIFY(r.valide());
    QCOMPARE(r.chemin(), reel(t.path("vrai/Photos")));
    const auto c = platform::AliasRacine::cibleLien(r.fd(), "l", r.chemin() + "/l");
    QVERIFY(c && c->estDossier);
    QCOMPARE(c->chemin, r.chemin() + "/Albums");
    QVERIFY(!platform::AliasRacine::cibleLien(r.fd(), "casse", r.chemin() + "/casse"));
  }

  // Under hidepid=2 an account sees only its own processes in /proc. A run
  // of another account (root's, seen by "nobody") is still there: a signal
  // it may not send says so, and that run's temporaries are not taken for a
  // dead run's. A number that runs nothing is a dead run's still.
  void processusCaches() {
    QVERIFY(::mount("proc", "/proc", "proc", 0, "hidepid=2") == 0);
    const auto demonter = qScopeGuard([] { ::umount2("/proc", MNT_DETACH); });
    TestSupport::AutreProgramme sommeil;
    QVERIFY(sommeil.demarre());
    const QByteArray pid = QByteArray::number(sommeil.pid());
    const QByteArray vivant = TestSupport::nomMort("copy", pid, 5);
    const QByteArray fini = TestSupport::nomMort("copy", TestSupport::pidFini(), 5);
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(9);
      if (::access("/proc/" + pid, F_OK) == 0) ::_exit(8);  // not hidden: the test proves nothing
      ::_exit((platform::isAbandonedTemporary(vivant) ? 1 : 0) | (platform::isAbandonedTemporary(fini) ? 0 : 2));
    }
    int statut = 0;
    QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
    QVERIFY(WIFEXITED(statut));
    QCOMPARE(WEXITSTATUS(statut), 0);
  }
};

QTEST_GUILESS_MAIN(TstPlatformSansProc)
#include "tst_platform_sansproc.moc"
