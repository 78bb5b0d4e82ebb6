// Another program's save (a new file written, then renamed over the name,
// as an editor saves) racing the program's moves, removals and rewrites, on
// the disk and on real FUSE file systems that refuse renameat2's flags:
// bindfs, and sshfs, whose names own their inode numbers. The save lands at
// each step of the ways around (through the test seam), then at random
// moments from a thread of its own: it is never lost, and nothing of ours is
// left. A file the user may not link (fs.protected_hardlinks) moves without
// replacing what another program creates meanwhile (root turns
// fs.protected_hardlinks on for that case where it is off). Mounts need root
// (this test keeps it): those cases are skipped with the reason elsewhere.
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "platform/Delete.h"
#include "platform/FileSystemFacts.h"
#include "platform/Moves.h"
#include "platform/RegularFile.h"
#include "platform/Rename.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"
#include "platform/WaitingAside.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/safety/Terrain.h"
#include "tests/support/Montages.h"
#include "tests/support/NomsDuProgramme.h"
#include "tests/support/TestSupport.h"

using TestSupport::TempTree;
using TestSupport::nomsDuProgramme;
using platform::detail::Step;
using platform::detail::StepAt;
namespace AD = ArbreDisque;

static const bool g_espace = Montages::entrerEspacePrive();

namespace {

// The operations raced: a move of a file, its removal, its rewrite, and a
// move that follows another one in the same folder, as in a pass (the old
// name of "avant", moved to "avant-neuf" just before, waits for its own).
enum Operation { Deplacer, Retirer, Reecrire, DeplacerEnSuite };

const char* nomDe(Operation o) {
  return o == Deplacer ? "move" : o == Retirer ? "removal" : o == Reecrire ? "rewrite" : "move after another";
}

// Before a move after another: "avant" moved to "avant-neuf", its old name
// left waiting in `attente`, as the file a pass renamed just before.
void preparer(const Terrain& t, Operation o, platform::WaitingAside& attente) {
  if (o != DeplacerEnSuite) return;
  ::unlinkat(t.fd(), "avant-neuf", 0);
  QVERIFY(t.fichierParLaVue("avant", "A"));
  platform::Moved avant;
  avant.expected = platform::identityOfStat(t.vu("avant"));
  avant.waiting = &attente;
  avant.folder = platform::identityOfFd(t.fd());
  QCOMPARE(platform::moveNoReplaceAt(t.fd(), "avant", t.fd(), "avant-neuf", platform::MovedKind::NotFolder, &avant),
           0);
}

// "item" moved to "neuf" as a pass moves a row's file: Linux renames by
// name, so the new name is read back, and an item that is not the one seen
// (a save that replaced it before a plain rename took the name) goes back.
int deplacer(const Terrain& t, const struct stat& vu, platform::Moved& m) {
  m.expected = platform::identityOfStat(vu);
  const int err = platform::moveNoReplaceAt(t.fd(), "item", t.fd(), "neuf", platform::MovedKind::NotFolder, &m);
  const platform::ItemIdentity sien = m.landed.known() ? m.landed : m.expected;
  struct stat st;
  if (err != 0 || ::fstatat(t.fd(), "neuf", &st, AT_SYMLINK_NOFOLLOW) != 0 || sien.matches(st)) return err;
  return platform::returnTakenInFolder(t.fd(), "neuf", platform::identityOfStat(st), "item") ? ESTALE : EIO;
}

// The operation on the file "item" of the folder, read as `vu` (after
// preparer). 0 when done.
int operer(const Terrain& t, Operation o, const struct stat& vu, platform::WaitingAside& attente) {
  switch (o) {
    case Deplacer: {
      platform::Moved m;
      return deplacer(t, vu, m);
    }
    case Retirer:
      return platform::removeChosenAt(t.fd(), "item", t.vue() + "/item", vu) == platform::DeleteOutcome::Gone
                 ? 0
                 : ESTALE;
    case Reecrire:
      return platform::rewriteRegularFileAt(t.fd(), "item", platform::fileStateOf(vu), "nouveau");
    case DeplacerEnSuite: {
      platform::Moved m;
      m.waiting = &attente;
      m.folder = platform::identityOfFd(t.fd());
      const int err = deplacer(t, vu, m);
      attente.release();
      return err;
    }
  }
  return EINVAL;
}

// The steps of each operation's ways around where a save may land.
QList<Step> etapesDe(Operation o) {
  switch (o) {
    case Deplacer:
    case DeplacerEnSuite: return {Step::MoveLinked, Step::MoveDeparted, Step::MoveChecked};
    case Retirer: return {Step::RemovalMoveAside, Step::PrivateFree, Step::RemovalCheck, Step::RemovalRemove};
    case Reecrire: return {Step::PlaceLinked};
  }
  return {};
}

const char* nomDe(Step s) {
  switch (s) {
    case Step::MoveLinked: return "after the link";
    case Step::MoveDeparted: return "after the old name left";
    case Step::MoveChecked: return "after the check, before the unlink";
    case Step::RemovalMoveAside: return "before the move aside";
    case Step::PrivateFree: return "between the look and the move aside";
    case Step::RemovalCheck: return "moved aside, before the check";
    case Step::RemovalRemove: return "checked, before the unlink";
    case Step::PlaceLinked: return "the old file linked beside its name";
    default: return "?";
  }
}

// What the folder must hold after the operation on "item" (which held
// `premier`), with another program's save of "item" (`sauve`) landing
// meanwhile: every content at its name, the original included. The save is
// under "item" whatever the moment (over the old name, or under the name the
// move or removal freed). A file moved is under its new name alone once the
// move is done (`fait`, or its link checked): only a save that replaced it
// before it was linked or renamed takes it away (the save the rename took
// then goes back). A removal takes it, or the save had
// replaced it; so does a rewrite, which then fails. Nothing of ours is left.
AD::Etat attendu(Operation o, const QByteArray& premier, const QByteArray& sauve, bool fait) {
  AD::Etat e{{"item", {'f', sauve}}};
  if ((o == Deplacer || o == DeplacerEnSuite) && fait) e.insert("neuf", {'f', premier});
  if (o == DeplacerEnSuite) e.insert("avant-neuf", {'f', "A"});
  return e;
}

void verifier(const AD::Etat& e, const AD::Etat& voulu) {
  QVERIFY2(e == voulu, qPrintable("found " + AD::decrire(e) + "\nexpected " + AD::decrire(voulu)));
}

// fs.protected_hardlinks on for a test's duration: root turns it on where it
// is off, and puts it back as it was.
class LiensProteges {
 public:
  LiensProteges() : avant_(lire()) {
    ok_ = avant_ == "1" || (avant_ == "0" && ecrire("1") && lire() == "1");
    change_ = ok_ && avant_ == "0";
  }
  ~LiensProteges() {
    if (change_) ecrire(avant_);
  }
  LiensProteges(const LiensProteges&) = delete;
  LiensProteges& operator=(const LiensProteges&) = delete;
  bool ok() const { return ok_; }

 private:
  static constexpr const char* kChemin = "/proc/sys/fs/protected_hardlinks";
  static QByteArray lire() {
    QFile f(QString::fromLatin1(kChemin));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
  }
  static bool ecrire(const QByteArray& valeur) {
    QFile f(QString::fromLatin1(kChemin));
    return f.open(QIODevice::WriteOnly) && f.write(valeur + '\n') == valeur.size() + 1 && f.flush();
  }
  QByteArray avant_;
  bool ok_ = false, change_ = false;
};
}  // namespace

class TstSafetyCourses : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    platform::detail::setStepHook({});
    platform::detail::forgetFileSystems();
  }

  // The save lands at each step of the ways around: it is never lost.
  void sauvegardeAChaqueEtape_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("etape");
    for (int s : {kBindfs, kSshfs})
      for (Operation o : {Deplacer, Retirer, Reecrire, DeplacerEnSuite})
        for (Step e : etapesDe(o))
          QTest::addRow("%s, %s, %s", nomSysteme(s), nomDe(o), nomDe(e)) << int(s) << int(o) << int(e);
  }
  void sauvegardeAChaqueEtape() {
    QFETCH(int, systeme);
    QFETCH(int, operation);
    QFETCH(int, etape);
    TERRAIN(t, systeme);
    QVERIFY(t.fichierParLaVue("item", "premier"));
    platform::WaitingAside attente;
    preparer(t, Operation(operation), attente);
    const struct stat vu = t.vu("item");
    int fois = 0;
    platform::detail::setStepHook([&](const StepAt& at) {
      if (int(at.step) == etape && at.name == "item" && fois++ == 0) QVERIFY(t.sauvegarder("item", "sauve"));
    });
    const int err = operer(t, Operation(operation), vu, attente);
    platform::detail::setStepHook({});
    QVERIFY(fois >= 1);  // a put-back takes the steps of its own way
    // At each of these steps the file was already linked under its new name
    // and checked there: the move is done.
    if (Operation(operation) == Deplacer || Operation(operation) == DeplacerEnSuite) QCOMPARE(err, 0);
    verifier(t.etat(), attendu(Operation(operation), "premier", "sauve", true));
  }

  // The save lands at a random moment of each of many operations, from a
  // thread of its own: a move or a removal never loses it, nor a file once
  // moved (every content is checked at its name). A rewrite keeps a
  // whole file under the name, the old, the new or the save; where names
  // cannot be swapped, a save that lands between the rewrite's last look at
  // the name and its rename over it is replaced, as by any later writer:
  // those are counted, not refused.
  void sauvegardeAuHasard_data() {
    QTest::addColumn<int>("systeme");
    QTest::addColumn<int>("operation");
    for (int s : kSystemes)
      for (Operation o : {Deplacer, Retirer, Reecrire, DeplacerEnSuite})
        QTest::addRow("%s, %s", nomSysteme(s), nomDe(o)) << int(s) << int(o);
  }
  void sauvegardeAuHasard() {
    QFETCH(int, systeme);
    QFETCH(int, operation);
    TERRAIN(t, systeme);
    std::mt19937 hasard(12345);
    // About the time an operation takes on the mount: the save lands before,
    // during or after it.
    std::uniform_int_distribution<int> delai(0, systeme == kDossier ? 60 : 1500);
    int perdues = 0, reussies = 0, calmesEchouees = 0;
    const int tours = systeme == kSshfs ? 300 : 600;
    // Whether the round's file was linked under its new name and checked
    // there (a move by a way around): from then on it is moved.
    bool lie = false;
    platform::detail::setStepHook(Step::MoveLinked, [&](const StepAt& at) { lie = lie || at.name == "item"; });
    for (int r = 0; r < tours; ++r) {
      const QByteArray premier = "premier " + QByteArray::number(r);
      const QByteArray sauve = "sauve " + QByteArray::number(r);
      ::unlinkat(t.fd(), "neuf", 0);
      ::unlinkat(t.fd(), "item", 0);
      QVERIFY(t.fichierParLaVue("item", premier));
      platform::WaitingAside avant;
      preparer(t, Operation(operation), avant);
      if (QTest::currentTestFailed()) return;
      const struct stat vu = t.vu("item");
      std::atomic<bool> partir{false}, fini{false};
      bool sauvee = false;
      const int attente = delai(hasard);
      // One round in eight the save waits for the operation's end: with
      // nothing in its way, the operation must be done, however the
      // threads are run.
      const bool calme = r % 8 == 0;
      std::thread editeur([&] {
        while (!(calme ? fini : partir).load()) {
        }
        const auto fin = std::chrono::steady_clock::now() + std::chrono::microseconds(attente);
        while (std::chrono::steady_clock::now() < fin) {
        }
        sauvee = t.sauvegarder("item", sauve);
      });
      lie = false;
      partir = true;
      const int err = operer(t, Operation(operation), vu, avant);
      fini = true;
      if (err == 0) ++reussies;
      else if (calme) ++calmesEchouees;
      editeur.join();
      QVERIFY(sauvee);
      const AD::Etat e = t.etat();
      if (operation != Reecrire) {
        verifier(e, attendu(Operation(operation), premier, sauve, err == 0 || lie));
        if (QTest::currentTestFailed()) {
          qInfo("round %d, the operation answered %d", r, err);
          return;
        }
        continue;
      }
      const QByteArray tient = e.value("item").donnees;
      if (tient != sauve) ++perdues;
      QVERIFY2(e.keys() == QList<QByteArray>{"item"} && (tient == premier || tient == "nouveau" || tient == sauve),
               qPrintable(AD::decrire(e)));
    }
    qInfo("%d rounds, %d operations done, %d saves replaced", tours, reussies, perdues);
    // Where names can be swapped, a rewrite checks what it replaced and steps back.
    if (systeme == kDossier) QCOMPARE(perdues, 0);
    QCOMPARE(calmesEchouees, 0);
  }

  // On sshfs a name keeps its number whatever the server puts under it: a
  // file exchanged there for another one, just before the removal's steps,
  // is told apart by what sshfs keeps of it (size, times, mode, owner: each
  // alone, the others alike), and is not removed. (After the last check,
  // under the private name, only a program watching the folder could act.)
  void sshfsEchangeSurLeServeur_data() {
    QTest::addColumn<int>("etape");
    QTest::addColumn<QByteArray>("difference");
    for (Step e : {Step::RemovalMoveAside, Step::PrivateFree, Step::RemovalCheck})
      for (const char* d : {"size", "time", "mode", "owner"}) QTest::addRow("%s, %s", nomDe(e), d) << int(e) << QByteArray(d);
  }
  void sshfsEchangeSurLeServeur() {
    QFETCH(int, etape);
    QFETCH(QByteArray, difference);
    TERRAIN(t, kSshfs);
    const QByteArray sien = difference == "size" ? "celui du serveur, plus long" : "le sien";
    // Alike but for the difference.
    QVERIFY(t.fichierDessous("item", "le mien", 0644, 0, 1'600'000'000));
    QVERIFY(t.fichierDessous("autre", sien, difference == "mode" ? 0600 : 0644, difference == "owner" ? 65534 : 0,
                             difference == "time" ? 1'600'000'007 : 1'600'000'000));
    const struct stat vu = t.vu("item");
    QCOMPARE(vu.st_mtim.tv_sec, 1'600'000'000);
    bool fait = false;
    platform::detail::setStepHook([&](const StepAt& at) {
      if (int(at.step) != etape || std::exchange(fait, true)) return;
      const QByteArray nom = at.step == Step::RemovalCheck || at.step == Step::RemovalRemove ? at.other : at.name;
      QVERIFY(t.echangerDessous(nom.constData(), "autre"));
    });
    const platform::DeleteOutcome issue = platform::removeChosenAt(t.fd(), "item", t.vue() + "/item", vu);
    platform::detail::setStepHook({});
    QVERIFY(fait);
    const AD::Etat e = t.etat();
    QCOMPARE(issue, platform::DeleteOutcome::Failed);
    for (const QByteArray& c : {QByteArray("f:le mien"), "f:" + sien})
      QVERIFY2(AD::contenus(e).contains(c), qPrintable(AD::decrire(e)));
    QVERIFY2(nomsDuProgramme(e).isEmpty(), qPrintable(AD::decrire(e)));
  }

  // A file the user does not own and may not write, in a folder they may
  // write: under fs.protected_hardlinks the kernel refuses them a link to it
  // (EPERM). Where renameat2's flags are refused too, it moves over an empty
  // file of ours that claims the new name, and what another program creates
  // under that name meanwhile is never replaced. (bindfs: a thread acting as
  // another user reaches it, its mount lets every user in.)
  void fichierQuOnNePeutLier() {
    BM_MONTAGES_OU_SAUT();
    const LiensProteges proteges;
    if (!proteges.ok()) {
      if (Montages::exiges()) QFAIL("BM_MONTAGES_EXIGES: fs.protected_hardlinks is off and cannot be turned on");
      QSKIP("fs.protected_hardlinks is off here, and cannot be turned on");
    }
    TERRAIN(t, kBindfs);
    QCOMPARE(::chmod(QFile::encodeName(t.vue()).constData(), 0777), 0);
    const int tours = 200;
    // Root's files, 0644: not the user's, not writable by them.
    for (int r = 0; r < tours; ++r)
      QVERIFY(t.fichierParLaVue("item" + QByteArray::number(r), "mien " + QByteArray::number(r)));
    // The moves, as the user nobody (that thread only); the other program
    // creates a file of its own under each new name at a random moment.
    QList<QByteArray> siens;
    std::vector<int> reponses(size_t(tours), -1);
    int refusLien = 0;
    std::mt19937 hasard(54321);
    std::uniform_int_distribution<int> delai(0, 1500);
    std::thread utilisateur([&] {
      ::setfsgid(65534);
      ::setfsuid(65534);
      if (::linkat(t.fd(), "item0", t.fd(), "essai", 0) != 0) refusLien = errno;
      for (int r = 0; r < tours; ++r) {
        const QByteArray n = QByteArray::number(r);
        std::atomic<bool> partir{false};
        const int attente = delai(hasard);
        // One round in eight the other program makes nothing: with nothing
        // in its way, the move must be done, however the threads are run.
        const bool calme = r % 8 == 0;
        std::thread createur([&] {
          if (calme) return;
          while (!partir.load()) {
          }
          const auto fin = std::chrono::steady_clock::now() + std::chrono::microseconds(attente);
          while (std::chrono::steady_clock::now() < fin) {
          }
          const int fd = ::openat(t.fd(), ("neuf" + n).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
          if (fd < 0) return;
          const QByteArray contenu = "le leur " + n;
          if (::write(fd, contenu.constData(), size_t(contenu.size())) == contenu.size()) siens << n;
          ::close(fd);
        });
        partir = true;
        reponses[size_t(r)] = platform::moveNoReplaceAt(t.fd(), "item" + n, t.fd(), "neuf" + n);
        createur.join();
      }
    });
    utilisateur.join();
    QCOMPARE(refusLien, EPERM);
    // Every file at its name: the user's under its new name once moved, else
    // under its own; the other program's under the name it made.
    const AD::Etat e = t.etat();
    int deplaces = 0;
    for (int r = 0; r < tours; ++r) {
      const QByteArray n = QByteArray::number(r);
      const bool deplace = reponses[size_t(r)] == 0;
      deplaces += deplace;
      const QByteArray ici = (deplace ? "neuf" : "item") + n, autreNom = (deplace ? "item" : "neuf") + n;
      QVERIFY2(e.value(ici) == (AD::Element{'f', "mien " + n}) && e.contains(autreNom) == (!deplace && siens.contains(n)),
               qPrintable(QStringLiteral("round %1, answer %2: ").arg(r).arg(reponses[size_t(r)]) + AD::decrire(e)));
    }
    for (const QByteArray& n : std::as_const(siens))
      QVERIFY2(e.value("neuf" + n) == (AD::Element{'f', "le leur " + n}), qPrintable(AD::decrire(e)));
    QVERIFY2(nomsDuProgramme(e).isEmpty(), qPrintable(AD::decrire(e)));
    qInfo("%d moved, %d refused (their name taken), %lld files of the other program", deplaces, tours - deplaces,
          qint64(siens.size()));
    for (int r = 0; r < tours; r += 8) QCOMPARE(reponses[size_t(r)], 0);
  }
};

QTEST_GUILESS_MAIN(TstSafetyCourses)
#include "tst_safety_courses.moc"
