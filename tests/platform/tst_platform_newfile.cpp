// A new item of ours taking the place of the item seen under a name: in one
// swap where the file system has it, else by linking the old item beside its
// name first and renaming the new one over the name (the way of the file
// systems without rename flags, driven here on the test's own file system).
// Only the item seen ever makes way; whatever another program put under the
// name stays, the name holds a whole file at every step, and no temporary of
// ours is left.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>

#include "platform/NewItems.h"
#include "platform/RegularFile.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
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
  void cleanup() { platform::detail::setStepHook({}); }

  void prendLaPlace_data() {
    QTest::addColumn<bool>("echange");      // the one-step swap, else the move aside
    QTest::addColumn<QString>("ancien");    // the item seen: "fichier" or "lien"
    QTest::addColumn<QString>("ensuite");   // what another program does after the look
    QTest::addColumn<int>("erreur");
    for (bool echange : {true, false}) {
      const char* voie = echange ? "swap" : "linked aside";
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
                            : platform::detail::takePlaceByLinkAt(d.fd, "nom", notre, fait, vu);
    QCOMPARE(err, erreur);
    QCOMPARE(readFile(cible), QByteArray("ne pas toucher"));
    if (ensuite.isEmpty()) QCOMPARE(readFile(nom), QByteArray("nouveau"));
    if (ensuite == "parti") QVERIFY(!QFileInfo::exists(nom) && !QFileInfo(nom).isSymLink());
    if (ensuite == "fichier") QCOMPARE(readFile(nom), QByteArray("le leur"));
    if (ensuite == "dossier") QCOMPARE(readFile(nom + "/dedans"), QByteArray("le leur"));
    QCOMPARE(entryNames(d.racine), ensuite == "parti" ? QStringList() : QStringList{"nom"});
  }

  // Another program saves over the name (a new file renamed over it, as an
  // editor does) once the old item is linked beside it: the save is never
  // replaced, the new one does not come in, and the beside name goes.
  void uneSauvegardeEntreLesEtapes() {
    Dossier d;
    d.t.makeFile("d/nom", "ancien");
    const struct stat vu = d.voir("nom");
    platform::ItemIdentity fait;
    const QByteArray notre = d.notre(&fait);
    QByteArray aCote;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (at.step != platform::detail::Step::PlaceLinked) return;
      aCote = at.other;
      QCOMPARE(readFile(d.racine + '/' + QString::fromLatin1(aCote)), QByteArray("ancien"));
      d.t.makeFile("leur", "le leur");
      QVERIFY(QFile::rename(d.t.path("leur"), d.racine + "/nom.tmp"));
      QCOMPARE(::renameat(d.fd, "nom.tmp", d.fd, "nom"), 0);
    });
    QCOMPARE(platform::detail::takePlaceByLinkAt(d.fd, "nom", notre, fait, vu), EAGAIN);
    QVERIFY(aCote.startsWith("nom.bm-ancien-"));
    QVERIFY(!platform::isTemporaryName(aCote) && !platform::isAbandonedTemporary(aCote));
    QCOMPARE(readFile(d.racine + "/nom"), QByteArray("le leur"));
    QCOMPARE(entryNames(d.racine), QStringList{"nom"});
  }

  // Where an item has to stay under a name the user did not give, `left`
  // names it, and it is found there with its content; where everything went
  // back, `left` is empty. Other programs act at the steps: one saves its file
  // over the name (before the swap, or once the old item is linked beside
  // it), one removes the name once swapped (the swap back then fails), one
  // puts its file under the beside name.
  void ceQuiResteEstNomme_data() {
    QTest::addColumn<bool>("echange");         // takePlaceAt's swap, else the way by a link
    QTest::addColumn<bool>("sauveSurLeNom");   // their file saved over the name
    QTest::addColumn<bool>("nomRetire");       // swap: the name removed once swapped
    QTest::addColumn<bool>("aCoteRemplace");   // link: their file put under the beside name
    QTest::addColumn<int>("erreur");
    QTest::addColumn<QByteArray>("laisse");    // the content of what stays; empty: nothing
    QTest::addColumn<QByteArray>("sousLeNom"); // what the name holds after; empty: nothing
    QTest::newRow("swap: their save can go back") << true << true << false << false << int(EAGAIN) << QByteArray()
                                                  << QByteArray("le leur");
    QTest::newRow("swap: their save, then the name removed")
        << true << true << true << false << int(EAGAIN) << QByteArray("le leur") << QByteArray();
    QTest::newRow("link: the beside name taken") << false << false << false << true << 0 << QByteArray("le leur")
                                                 << QByteArray("nouveau");
    QTest::newRow("link: the beside name taken, their save over the name")
        << false << true << false << true << int(EAGAIN) << QByteArray("le leur") << QByteArray("sauve");
    QTest::newRow("link: their save over the name") << false << true << false << false << int(EAGAIN) << QByteArray()
                                                    << QByteArray("sauve");
  }
  void ceQuiResteEstNomme() {
    QFETCH(bool, echange);
    QFETCH(bool, sauveSurLeNom);
    QFETCH(bool, nomRetire);
    QFETCH(bool, aCoteRemplace);
    QFETCH(int, erreur);
    QFETCH(QByteArray, laisse);
    QFETCH(QByteArray, sousLeNom);
    Dossier d;
    d.t.makeFile("d/nom", "ancien");
    const struct stat vu = d.voir("nom");
    platform::ItemIdentity fait;
    const QByteArray notre = d.notre(&fait);
    // Another program's file, renamed over `nom` of the folder.
    const auto leur = [&](const QByteArray& contenu, const QByteArray& nom) {
      d.t.makeFile("leur", contenu);
      QCOMPARE(::renameat(AT_FDCWD, QFile::encodeName(d.t.path("leur")).constData(), d.fd, nom.constData()), 0);
    };
    bool echangeVu = false;
    using Pas = platform::detail::Step;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      if (at.step == Pas::PlaceExchange) {
        echangeVu = true;
        if (sauveSurLeNom) leur("le leur", at.name);
      }
      if (at.step == Pas::PlaceExchanged && nomRetire) QCOMPARE(::unlinkat(at.folderFd, at.name.constData(), 0), 0);
      if (at.step == Pas::PlaceLinked) {
        if (aCoteRemplace) leur("le leur", at.other);
        if (sauveSurLeNom) leur("sauve", at.name);
      }
    });
    QByteArray reste = "unset";
    const int err = echange ? platform::takePlaceAt(d.fd, "nom", notre, fait, vu, &reste)
                            : platform::detail::takePlaceByLinkAt(d.fd, "nom", notre, fait, vu, &reste);
    platform::detail::setStepHook({});
    if (echange && !echangeVu) QSKIP("this file system swaps no names");
    QCOMPARE(err, erreur);
    QStringList noms;
    if (!sousLeNom.isEmpty()) {
      QCOMPARE(readFile(d.racine + "/nom"), sousLeNom);
      noms << "nom";
    }
    if (laisse.isEmpty()) {
      QVERIFY(reste.isEmpty());
    } else {
      // Beside its name, where the user finds it, and never taken for a leftover.
      QVERIFY2(reste.startsWith("nom.bm-ancien-"), reste.constData());
      QVERIFY(!platform::isAbandonedTemporary(reste));
      QCOMPARE(readFile(d.racine + '/' + QString::fromLatin1(reste)), laisse);
      noms << QString::fromLatin1(reste);
    }
    // Nothing else: no temporary of ours.
    noms.sort();
    QCOMPARE(entryNames(d.racine), noms);
  }

  // A kill at each step leaves a whole file under the name, the old or the
  // new, and at most the old one beside it (or, after a swap, under the
  // dead run's temporary name). The next rewrite in the folder removes the
  // dead run's temporary, and the old one where it is a second name of the
  // item the name holds; the old one alone beside a name that holds another
  // item stays, and is said: no number in a name proves what that item is.
  void unArretAChaqueEtape_data() {
    QTest::addColumn<int>("etape");
    QTest::addColumn<bool>("apres");  // killed once the new one came in, else before
    QTest::newRow("linked aside") << int(platform::detail::Step::PlaceLinked) << false;
    QTest::newRow("renamed over") << int(platform::detail::Step::PlaceRenamed) << true;
    QTest::newRow("swapped") << int(platform::detail::Step::PlaceExchanged) << true;
  }
  void unArretAChaqueEtape() {
    QFETCH(int, etape);
    QFETCH(bool, apres);
    const bool echange = platform::detail::Step(etape) == platform::detail::Step::PlaceExchanged;
    Dossier d;
    d.t.makeFile("d/nom", "ancien");
    const struct stat vu = d.voir("nom");
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      // The run's own temporary, under its process id.
      platform::ItemIdentity fait;
      const QByteArray notre = d.notre(&fait);
      platform::detail::setStepHook(platform::detail::Step(etape),
                                    [](const platform::detail::StepAt&) { ::kill(::getpid(), SIGKILL); });
      if (echange) platform::takePlaceAt(d.fd, "nom", notre, fait, vu);
      else platform::detail::takePlaceByLinkAt(d.fd, "nom", notre, fait, vu);
      ::_exit(0);
    }
    int statut = 0;
    QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
    if (echange && WIFEXITED(statut)) QSKIP("this file system swaps no names");
    QVERIFY(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL);
    const QByteArray laisse = apres ? QByteArray("nouveau") : QByteArray("ancien");
    QCOMPARE(readFile(d.racine + "/nom"), laisse);
    const QStringList ancien = entryNames(d.racine).filter(echange ? ".bm-ecrit-" : ".bm-ancien-");
    QCOMPARE(ancien.size(), 1);
    QCOMPARE(readFile(d.racine + '/' + ancien[0]), QByteArray("ancien"));
    // The next run there: nothing of the dead run's is left but the old item
    // alone beside its name, said; the name as it was.
    const bool seul = apres && !echange;
    const QStringList dit = platform::removeAbandonedRewritesAt(d.fd, d.racine);
    QCOMPARE(dit, seul ? QStringList{d.racine + '/' + ancien[0]} : QStringList());
    const QStringList restent = seul ? QStringList{"nom", ancien[0]} : QStringList{"nom"};
    QCOMPARE(entryNames(d.racine), restent);
    QCOMPARE(readFile(d.racine + "/nom"), laisse);
    if (seul) QCOMPARE(readFile(d.racine + '/' + ancien[0]), QByteArray("ancien"));
  }
};

QTEST_GUILESS_MAIN(TstPlatformNewFile)
#include "tst_platform_newfile.moc"
