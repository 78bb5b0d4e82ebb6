// The copy at the file system's edges: every step after the choice goes
// through the folder as chosen, a kill leaves nothing a later copy cannot
// recognise and remove, and the copy never follows a link swapped in.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>

#include "platform/CopyDestination.h"
#include "platform/NewItems.h"
#include "platform/HeldFolder.h"
#include "platform/ItemIdentity.h"
#include "platform/NameCodec.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "platform/TreeCopier.h"
#include "tests/support/Echange.h"
#include "tests/support/NomsDuProgramme.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ParChemin.h"

using TestSupport::entryNames;
using TestSupport::pidFini;
using TestSupport::TempTree;
using TestSupport::treeState;
using platform::detail::Step;
using platform::detail::StepAt;

namespace {
// The hooks and the unnamed-file switch, put back at the end of a test.
struct Reglages {
  ~Reglages() {
    platform::detail::setStepHook({});
    platform::detail::setWithoutUnnamedFiles(false);
  }
};

// `rel` of the tree renamed `rel.old` and replaced by a link to `cible`.
void remplacerParLien(const TempTree& t, const QString& rel, const QString& cible) {
  QCOMPARE(::rename(QFile::encodeName(t.path(rel)), QFile::encodeName(t.path(rel + ".old"))), 0);
  QCOMPARE(::symlink(QFile::encodeName(t.path(cible)), QFile::encodeName(t.path(rel))), 0);
}

// A file and a folder to copy, an outside folder, an empty destination.
void garnir(TempTree& t) {
  QByteArray gros(300000, Qt::Uninitialized);
  for (qsizetype i = 0; i < gros.size(); ++i) gros[i] = char(i * 13 + (i >> 9));
  t.makeFile("fichier.bin", gros);
  for (int i = 0; i < 40; ++i) t.makeFile(QStringLiteral("dossier/d%1/f%2").arg(i % 4).arg(i), QByteArray::number(i));
  t.makeLink("dossier/lien", "d0/f0");
  t.makeFile("dehors/garder", "dehors");
  t.makeDir("dest");
}

// A file's contents, or a folder's whole tree.
QMap<QByteArray, QByteArray> contenu(const QString& chemin) {
  if (QFileInfo(chemin).isDir()) return treeState(chemin);
  return {{QByteArray(), TestSupport::readFile(chemin)}};
}

QList<QByteArray> nomsTemporaires(const QString& dossier) {
  QList<QByteArray> n;
  for (const QByteArray& nom : TestSupport::rawNames(dossier))
    if (platform::isTemporaryName(nom)) n << nom;
  return n;
}
}  // namespace

class TstPlatformCopy : public QObject {
  Q_OBJECT

 private slots:
  // Another program swaps a folder for something else between the user's
  // choice and the copy, or while the copy runs.
  void echangePendantLaCopie_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("sansFichierAnonyme");
    QTest::addColumn<bool>("avantLaFin");  // else between the choice and the copy
    QTest::addColumn<QString>("echange");  // what is replaced by a link to "dehors"
    QTest::addColumn<bool>("copie");       // the copy lands in the folder as chosen (else it fails)
    const bool fin = true, debut = false;
    QTest::newRow("file, destination before the last step") << "fichier.bin" << false << fin << "dest" << true;
    QTest::newRow("file under a temporary name, destination before the last step")
        << "fichier.bin" << true << fin << "dest" << true;
    QTest::newRow("folder, destination before the last step") << "dossier" << false << fin << "dest" << true;
    QTest::newRow("file, destination after the choice") << "fichier.bin" << false << debut << "dest" << false;
    QTest::newRow("folder, destination after the choice") << "dossier" << false << debut << "dest" << false;
    QTest::newRow("file, source after the choice") << "fichier.bin" << false << debut << "fichier.bin" << false;
    QTest::newRow("folder, source after the choice") << "dossier" << false << debut << "dossier" << false;
  }
  void echangePendantLaCopie() {
    QFETCH(QString, source);
    QFETCH(bool, sansFichierAnonyme);
    QFETCH(bool, avantLaFin);
    QFETCH(QString, echange);
    QFETCH(bool, copie);
    TempTree t;
    garnir(t);
    const auto dehors = treeState(t.path("dehors"));
    const auto original = contenu(t.path(source));
    const platform::ItemIdentity dossierChoisi = platform::identityOf(t.path("dest"), true);
    const platform::ItemIdentity elementChoisi = platform::identityOf(t.path(source), false);
    Reglages r;
    platform::detail::setWithoutUnnamedFiles(sansFichierAnonyme);
    int appels = 0;
    const auto echanger = [&] {
      if (appels++ == 0) remplacerParLien(t, echange, "dehors");
    };
    platform::detail::setStepHook(avantLaFin ? Step::CopyFinal : Step::FolderHold, [&](const StepAt&) { echanger(); });
    platform::CopyDestination d(t.path("dest"), dossierChoisi);
    QString erreur;
    const bool fait = d.ok() && parChemin::copy(d, t.path(source), {}, elementChoisi, &erreur);
    QCOMPARE(appels > 0, true);
    QCOMPARE(fait, copie);
    // Nothing ever lands outside, and nothing is left behind.
    QCOMPARE(treeState(t.path("dehors")), dehors);
    const QString choisi = t.path(echange == "dest" ? "dest.old" : "dest");
    QCOMPARE(entryNames(choisi), copie ? QStringList{source} : QStringList{});
    if (copie) QCOMPARE(contenu(choisi + "/" + source), original);
  }

  // An entry of a folder being copied is copied only as it was listed:
  // another item exchanged under its name before it is opened (a file, a
  // folder with content, a link) fails the copy, is never read into it,
  // and stays as it is; nothing is left in the destination.
  void entreeEchangeeApresLaListe_data() {
    QTest::addColumn<QString>("entree");
    QTest::addColumn<QString>("genre");
    for (const char* e : {"d0/f0", "d1", "lien"})
      for (const char* g : TestSupport::kGenresDehors)
        QTest::addRow("%s for a %s", e, g) << QString::fromLatin1(e) << QString::fromLatin1(g);
  }
  void entreeEchangeeApresLaListe() {
    QFETCH(QString, entree);
    QFETCH(QString, genre);
    TempTree t;
    garnir(t);
    const QString dehors = TestSupport::faireDehors(t, "dehors/x", genre);
    Reglages r;
    QMap<QByteArray, QByteArray> source, exterieur;
    bool echange = false;
    platform::detail::setStepHook(Step::CopyListed, [&](const StepAt& at) {
      if (echange || at.other != QFile::encodeName(entree)) return;
      echange = TestSupport::echanger(t.path("dossier/" + entree), dehors);
      source = TestSupport::etatEtInodes(t.path("dossier"));
      exterieur = TestSupport::etatEtInodes(t.path("dehors"));
    });
    QString erreur;
    QVERIFY(!parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("dossier"), {}, {}, &erreur));
    QVERIFY(echange);
    QVERIFY2(erreur.contains(entree), qPrintable(erreur));
    QCOMPARE(TestSupport::etatEtInodes(t.path("dossier")), source);
    QCOMPARE(TestSupport::etatEtInodes(t.path("dehors")), exterieur);
    QCOMPARE(TestSupport::rawNames(t.path("dest")), QList<QByteArray>{});
  }

  // A kill at the last step: an unnamed file leaves nothing; a folder (or a
  // file where unnamed files cannot be made) leaves a name with the process
  // id, which the next copy into that folder removes.
  void ceQuUnKillLaisse_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("sansFichierAnonyme");
    QTest::addColumn<int>("restes");
    QTest::newRow("file") << "fichier.bin" << false << 0;
    QTest::newRow("file under a temporary name") << "fichier.bin" << true << 1;
    QTest::newRow("folder") << "dossier" << false << 1;
  }
  void ceQuUnKillLaisse() {
    QFETCH(QString, source);
    QFETCH(bool, sansFichierAnonyme);
    QFETCH(int, restes);
    TempTree t;
    garnir(t);
    t.makeFile("autre", "autre");
    Reglages r;
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      platform::detail::setWithoutUnnamedFiles(sansFichierAnonyme);
      platform::detail::setStepHook(Step::CopyFinal, [](const StepAt&) { ::_exit(9); });
      parChemin::copy(platform::CopyDestination(t.path("dest")), t.path(source));
      ::_exit(0);
    }
    int statut = 0;
    QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
    QVERIFY(WIFEXITED(statut) && WEXITSTATUS(statut) == 9);
    const QList<QByteArray> laisses = TestSupport::rawNames(t.path("dest"));
    QCOMPARE(laisses.size(), restes);
    for (const QByteArray& n : laisses) {
      QVERIFY2(n.startsWith(".bm-copy-" + QByteArray::number(enfant) + '-'), n.constData());
      QVERIFY(platform::isAbandonedTemporary(n));
    }
    QVERIFY(parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("autre")));
    QCOMPARE(entryNames(t.path("dest")), QStringList{"autre"});
  }

  void restesRetires() {
    TempTree t;
    const QByteArray mort = pidFini();
    t.makeFile("dehors/garder", "dehors");
    t.makeFile("source.txt", "s");
    const QString dest = t.makeDir("dest");
    // Leftovers of a process that is gone: a folder (with a link out), a
    // file, a link to a folder outside.
    const auto copie = [&](int n) { return "dest/" + QString::fromLatin1(TestSupport::nomMort("copy", mort, n)); };
    t.makeFile(copie(0) + "/a/b", "x");
    t.makeLink(copie(0) + "/a/vers-dehors", t.path("dehors"));
    t.makeFile(copie(1), "y");
    t.makeLink(copie(2), t.path("dehors"));
    // Not leftovers: a copy still running, another kind, a name without a
    // process id, the user's own items (one named as a person names a copy).
    const QStringList gardes{QString::fromLatin1(platform::temporaryName(platform::kCopyKind)), ".bm-copy-x1y2",
                             ".bm-copy-2019-juin", QString::fromLatin1(TestSupport::nomMort("lien", mort, 0)),
                             "garder"};
    for (const QString& n : gardes) t.makeFile("dest/" + n, "k");
    QVERIFY(parChemin::copy(platform::CopyDestination(dest), t.path("source.txt")));
    QStringList attendus = gardes;
    attendus << "source.txt";
    attendus.sort();
    QCOMPARE(entryNames(dest), attendus);
    QCOMPARE(treeState(t.path("dehors")), (QMap<QByteArray, QByteArray>{{"garder", "dehors"}}));
  }

  // While a copy runs, the folder shows the user no half-made item under its
  // real name: an unnamed file, or a temporary name of this process.
  void avantLaDerniereEtape_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("sansFichierAnonyme");
    QTest::newRow("file") << "fichier.bin" << false;
    QTest::newRow("file under a temporary name") << "fichier.bin" << true;
    QTest::newRow("folder") << "dossier" << false;
  }
  void avantLaDerniereEtape() {
    QFETCH(QString, source);
    QFETCH(bool, sansFichierAnonyme);
    TempTree t;
    garnir(t);
    Reglages r;
    platform::detail::setWithoutUnnamedFiles(sansFichierAnonyme);
    QList<QByteArray> pendant;
    QByteArray annonce = "-";
    platform::detail::setStepHook(Step::CopyFinal, [&](const StepAt& at) {
      pendant = TestSupport::rawNames(t.path("dest"));
      annonce = at.other;
    });
    QVERIFY(parChemin::copy(platform::CopyDestination(t.path("dest")), t.path(source)));
    const bool anonyme = source == "fichier.bin" && !sansFichierAnonyme;
    QCOMPARE(pendant, anonyme ? QList<QByteArray>{} : QList<QByteArray>{annonce});
    if (!anonyme) {
      QVERIFY(annonce.startsWith(".bm-copy-" + QByteArray::number(::getpid()) + '-'));
      QVERIFY(!platform::isAbandonedTemporary(annonce));
    }
    QCOMPARE(nomsTemporaires(t.path("dest")), QList<QByteArray>{});
  }

  // The permissions and dates of the copied folders are set once the copy is
  // in place: a folder of the copy swapped for a link meanwhile is passed
  // over, never followed.
  void finDesDossiersSansSuivreUnLien() {
    TempTree t;
    t.makeFile("src/sous/f", "f");
    QCOMPARE(::chmod(QFile::encodeName(t.path("src/sous")), 0777), 0);
    const QString dehors = t.makeDir("dehors");
    QCOMPARE(::chmod(QFile::encodeName(dehors), 0750), 0);
    struct stat avant;
    QCOMPARE(::stat(QFile::encodeName(dehors), &avant), 0);
    t.makeDir("dest");
    Reglages r;
    platform::detail::setStepHook(Step::CopyFinal, [&](const StepAt& at) {
      const QString copie = t.path("dest/" + QString::fromUtf8(at.other));
      QCOMPARE(::rename(QFile::encodeName(copie + "/sous"), QFile::encodeName(copie + "/sous-deplace")), 0);
      QCOMPARE(::symlink(QFile::encodeName(dehors), QFile::encodeName(copie + "/sous")), 0);
    });
    QVERIFY(parChemin::copy(platform::CopyDestination(t.path("dest")), t.path("src")));
    struct stat apres;
    QCOMPARE(::stat(QFile::encodeName(dehors), &apres), 0);
    QCOMPARE(apres.st_mode & 07777, avant.st_mode & 07777);
    QCOMPARE(apres.st_mtim.tv_sec, avant.st_mtim.tv_sec);
    QCOMPARE(apres.st_mtim.tv_nsec, avant.st_mtim.tv_nsec);
  }

  // A name that is not UTF-8 is copied under the same bytes, into a folder
  // whose own name is not UTF-8 either.
  void nomsEnOctets() {
    TempTree t;
    const QByteArray racine = QFile::encodeName(t.root());
    QVERIFY(TestSupport::makeRawFile(t.root(), "solo\xff.txt", "octets"));
    QCOMPARE(::mkdir(racine + "/dest\xfe", 0700), 0);
    QVERIFY(parChemin::copy(platform::CopyDestination(platform::decodeName(racine + "/dest\xfe")), platform::decodeName(racine + "/solo\xff.txt")));
    QFile copie;
    const int fd = ::open((racine + "/dest\xfe/solo\xff.txt").constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(fd >= 0 && copie.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QCOMPARE(copie.readAll(), QByteArray("octets"));
    QCOMPARE(TestSupport::rawNames(t.root()), (QList<QByteArray>{"dest\xfe", "solo\xff.txt"}));
    // The temporary tree's own removal cannot reach names that are not UTF-8.
    QCOMPARE(::unlink(racine + "/dest\xfe/solo\xff.txt"), 0);
    QCOMPARE(::rmdir(racine + "/dest\xfe"), 0);
    QCOMPARE(::unlink(racine + "/solo\xff.txt"), 0);
  }
};

QTEST_MAIN(TstPlatformCopy)
#include "tst_platform_copy.moc"
