// The cleaning run on real trees, through the shared tree walker: what is
// deleted, what is never entered, what the confirmation answers do, and the
// report.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>

#include "jobs/Travail.h"
#include "platform/Delete.h"
#include "platform/NameCodec.h"
#include "platform/Seams.h"
#include "platform/TestSteps.h"
#include "tests/support/TestSupport.h"
#include "tools/cldoss/NettoiDossier.h"
#include "tools/cldoss/NettoiRun.h"
#include "tools/cldoss/NomsAeffacer.h"
#include "tools/cldoss/ThreadNettoi.h"
#include "util/FnctsFlags.h"

using TestSupport::TempTree;

namespace {
void parcourir(NettoiRun& run, const QString& dossier) { run.parcourir(dossier); }

bool existe(const QString& p) {
  struct stat st;
  return ::lstat(QFile::encodeName(p).constData(), &st) == 0;
}

// Scripted confirmations: each question is recorded, answered in turn;
// `pendant` runs while the question is asked (the walk waits for the answer).
struct Confirmations {
  QStringList questions;
  QList<ReponseSupp> reponses;
  std::function<void(const QString&)> pendant;
  ReponseSupp operator()(const QString& q) {
    questions.append(q);
    if (pendant) pendant(q);
    return reponses.isEmpty() ? ReponseSupp::Supprimer : reponses.takeFirst();
  }
};

NettoiOps ops(Confirmations* conf = nullptr) {
  NettoiOps o;
  o.arretDemande = [] { return Fncts::ArretUrg.load(); };
  o.demanderArret = [] { Fncts::ArretUrg = true; };
  if (conf) o.confirmer = [conf](const QString& q) { return (*conf)(q); };
  return o;
}

// Deletes names of one folder through its descriptor, as the run does.
struct SuppressionDans {
  int fd;
  QString dossier;
  explicit SuppressionDans(const QString& d)
      : fd(::open(QFile::encodeName(d).constData(), O_RDONLY | O_DIRECTORY)), dossier(d) {}
  ~SuppressionDans() { ::close(fd); }
  platform::DeleteOutcome operator()(const QString& nom, const struct stat& vu) const {
    return platform::removeChosenAt(fd, platform::encodeName(nom), dossier + '/' + nom, vu);
  }
};

struct stat vu(const QString& chemin) {
  struct stat st {};
  ::lstat(QFile::encodeName(chemin).constData(), &st);
  return st;
}

NomsAeffacer noms(const QStringList& coches) {
  QStringList txt{"Icon\r", ".DS_Store"};
  QList<bool> drp{coches.contains("Icon\r"), coches.contains(".DS_Store")};
  for (const QString& n : coches)
    if (n != "Icon\r" && n != ".DS_Store") txt.append(n), drp.append(true);
  return NomsAeffacer(txt, drp);
}
}  // namespace

class TstNettoiRun : public QObject {
  Q_OBJECT
 private slots:
  void init() { Fncts::ArretUrg = false; }
  void cleanup() { Fncts::ArretUrg = false; }

  void arbreComplet() {
    TempTree t;
    TempTree dehors;
    dehors.makeFile("garde/.DS_Store", "outside");
    const QString r = t.makeDir("Choisi");
    t.makeFile("Choisi/.DS_Store");
    t.makeFile("Choisi/a/.DS_Store");
    t.makeFile("Choisi/a/Icon\r");
    t.makeFile("Choisi/a/Icon\n");
    t.makeFile("Choisi/a/icon\r");
    t.makeFile("Choisi/a/*.tmp");
    t.makeFile("Choisi/a/x.tmp");
    t.makeFile("Choisi/a/Thumbs.db.bak");
    t.makeFile("Choisi/b/.DS_Store/.DS_Store");  // a matched folder, deleted whole
    t.makeFile("Choisi/b/.DS_Store/sous/doc.txt");
    t.makeLink("Choisi/lienDehors", dehors.path("garde"));   // never entered
    t.makeLink("Choisi/c/.DS_Store", t.path("nulle-part"));  // broken link, removed itself
    t.makeLink("Choisi/d/.DS_Store", dehors.path("garde"));  // link to a folder, removed itself

    Confirmations conf;
    NettoiRun run(noms({"Icon\r", ".DS_Store", "*.tmp"}), ops(&conf));
    parcourir(run, r);

    QVERIFY(!existe(r + "/.DS_Store"));
    QVERIFY(!existe(r + "/a/.DS_Store"));
    QVERIFY(!existe(r + "/a/Icon\r"));
    QVERIFY(!existe(r + "/a/Icon\n"));
    QVERIFY(!existe(r + "/a/*.tmp"));
    QVERIFY(existe(r + "/a/icon\r"));
    QVERIFY(existe(r + "/a/x.tmp"));
    QVERIFY(existe(r + "/a/Thumbs.db.bak"));
    QVERIFY(!existe(r + "/b/.DS_Store"));
    QVERIFY(existe(r + "/b"));
    QVERIFY(!existe(r + "/c/.DS_Store"));
    QVERIFY(!existe(r + "/d/.DS_Store"));
    QVERIFY(existe(r + "/lienDehors"));
    QCOMPARE(TestSupport::readFile(dehors.path("garde/.DS_Store")), QByteArray("outside"));
    QVERIFY(run.lignes().isEmpty());
    // One question per match; nothing asked inside the matched folder, nothing behind links.
    QVERIFY(conf.questions.contains(r + "/b/.DS_Store/"));
    QVERIFY(conf.questions.contains(r + "/c/.DS_Store"));
    QCOMPARE(conf.questions.size(), 8);
    for (const QString& q : std::as_const(conf.questions))
      QVERIFY(q == r + "/b/.DS_Store/" || !q.startsWith(r + "/b/.DS_Store/"));
  }

  void dossierChoisiJamaisCompare() {
    TempTree t;
    const QString r = t.makeDir("Thumbs.db");
    t.makeFile("Thumbs.db/Thumbs.db");
    NettoiRun run(noms({"Thumbs.db"}), ops());
    parcourir(run, r);
    QVERIFY(existe(r));
    QVERIFY(!existe(r + "/Thumbs.db"));
  }

  // Files are compared only with the names of their own folder: every child
  // of a folder is examined before any is deleted, then the folders kept are
  // entered in order.
  void ordreDesQuestions() {
    TempTree t;
    const QString r = t.root();
    t.makeFile("m");
    t.makeFile("s1/m");
    t.makeFile("z/m");
    Confirmations conf;
    conf.reponses = {ReponseSupp::Supprimer, ReponseSupp::NePasSupprimer, ReponseSupp::Supprimer};
    NettoiRun run(noms({"m"}), ops(&conf));
    parcourir(run, r);
    QCOMPARE(conf.questions, (QStringList{r + "/m", r + "/s1/m", r + "/z/m"}));
    QVERIFY(!existe(r + "/m"));
    QVERIFY(existe(r + "/s1/m"));
    QVERIFY(!existe(r + "/z/m"));
  }

  // "Ne pas supprimer" on a matched folder: kept, and not entered either.
  void dossierGardeNonVisite() {
    TempTree t;
    const QString r = t.root();
    t.makeFile("m/m/m");
    Confirmations conf;
    conf.reponses = {ReponseSupp::NePasSupprimer};
    NettoiRun run(noms({"m"}), ops(&conf));
    parcourir(run, r);
    QCOMPARE(conf.questions, QStringList{r + "/m/"});
    QVERIFY(existe(r + "/m/m/m"));
  }

  // "Arrêter" after two "Supprimer" in one folder: the two queued items stay
  // and are reported; nothing more is asked, no subfolder is entered.
  void arreterApresDeuxReponses() {
    TempTree t;
    const QString r = t.root();
    t.makeFile("a1");
    t.makeDir("a2");
    t.makeFile("a3");
    t.makeFile("a4");
    t.makeFile("sous/a1");
    Confirmations conf;
    conf.reponses = {ReponseSupp::Supprimer, ReponseSupp::Supprimer, ReponseSupp::Arreter};
    NettoiRun run(noms({"a1", "a2", "a3", "a4"}), ops(&conf));
    parcourir(run, r);
    QCOMPARE(conf.questions, (QStringList{r + "/a1", r + "/a2/", r + "/a3"}));
    for (const char* n : {"a1", "a2", "a3", "a4", "sous/a1"}) QVERIFY(existe(r + '/' + n));
    QCOMPARE(run.rapportTrie(), (QStringList{" \u2022 #E2\t" + r + "/a1", " \u2022 #E2\t" + r + "/a2/"}));
    QVERIFY(Fncts::ArretUrg.load());
  }

  void arretAvantLeDossier() {
    TempTree t;
    t.makeFile(".DS_Store");
    t.makeFile("sous/.DS_Store");
    NettoiRun run(noms({".DS_Store"}), ops());
    Fncts::ArretUrg = true;
    run.parcourir(t.root());
    QVERIFY(existe(t.path(".DS_Store")));
    QVERIFY(run.lignes().isEmpty());
  }

  // Unreadable folder: its #E1 line, the run goes on; the lines come out
  // sorted, every #E1 before every #E2.
  void dossierIllisibleEtOrdreDuRapport() {
    if (TestSupport::runningAsRoot()) QSKIP("root reads every folder");
    TempTree t;
    const QString r = t.root();
    t.makeFile("a/.DS_Store");
    t.makeFile("z/ferme/x");
    t.makeFile("z/.DS_Store/interieur/y");
    t.makeFile("zz/.DS_Store");
    QVERIFY(::chmod(QFile::encodeName(t.path("z/ferme")).constData(), 0) == 0);
    // The matched folder's contents cannot be removed: its deletion fails.
    QVERIFY(::chmod(QFile::encodeName(t.path("z/.DS_Store/interieur")).constData(), 0555) == 0);
    NettoiOps o = ops();
    // Keep going after the failed deletion, which asks the stop.
    o.demanderArret = [] {};
    NettoiRun run(noms({".DS_Store"}), o);
    parcourir(run, r);
    ::chmod(QFile::encodeName(t.path("z/ferme")).constData(), 0755);
    ::chmod(QFile::encodeName(t.path("z/.DS_Store/interieur")).constData(), 0755);
    QVERIFY(!existe(r + "/a/.DS_Store"));
    QVERIFY(!existe(r + "/zz/.DS_Store"));
    QVERIFY(existe(r + "/z/.DS_Store/interieur/y"));
    QCOMPARE(run.lignes(), (QStringList{" \u2022 #E2\t" + r + "/z/.DS_Store/", " \u2022 #E1\t" + r + "/z/ferme/"}));
    QCOMPARE(run.rapportTrie(),
             (QStringList{" \u2022 #E1\t" + r + "/z/ferme/", " \u2022 #E2\t" + r + "/z/.DS_Store/"}));
  }

  // A deletion that fails asks the stop (as the program-wide delete does):
  // the run ends there, with the item reported.
  void echecDeSuppressionArrete() {
    if (TestSupport::runningAsRoot()) QSKIP("root removes from read-only folders");
    TempTree t;
    const QString r = t.root();
    t.makeFile("a/.DS_Store");
    t.makeFile("b/.DS_Store");
    QVERIFY(::chmod(QFile::encodeName(t.path("a")).constData(), 0555) == 0);
    NettoiRun run(noms({".DS_Store"}), ops());
    parcourir(run, r);
    ::chmod(QFile::encodeName(t.path("a")).constData(), 0755);
    QCOMPARE(run.lignes(), QStringList{" \u2022 #E2\t" + r + "/a/.DS_Store"});
    QVERIFY(Fncts::ArretUrg.load());
    QVERIFY(existe(r + "/b/.DS_Store"));
  }

  // Child by child: a read that fails half-way still deletes what was queued.
  void lectureInterrompue() {
    TempTree t;
    t.makeFile("sous/.DS_Store");
    NettoiRun run(noms({".DS_Store"}), ops());
    NettoiDossier d(run, t.path("sous"));
    QVERIFY(d.continuer());
    const struct stat fichier = vu(t.path("sous/.DS_Store"));
    QVERIFY(!d.enfant(".DS_Store", false, &fichier));
    QVERIFY(d.enfant("dossier", true));
    QVERIFY(!d.enfant("fichier", false));
    d.illisible();
    d.terminer(SuppressionDans(t.path("sous")));
    QVERIFY(!existe(t.path("sous/.DS_Store")));
    QCOMPARE(run.lignes(), QStringList{" \u2022 #E1\t" + t.path("sous") + "/"});
  }

  // A folder swapped for a link to another place after it was examined (the
  // swap is made while the question waits): the deletion goes through the
  // descriptor of the folder examined, never through the link, so the other
  // place is untouched. A matched folder swapped for a link: neither goes,
  // the item asked about is reported as not deleted, and the run ends.
  void dossierRemplaceParUnLien() {
    TempTree t;
    TempTree dehors;
    dehors.makeFile(".DS_Store", "outside");
    dehors.makeFile("d/x", "outside");
    t.makeFile("s/.DS_Store");
    t.makeFile("u/.DS_Store/y");
    Confirmations conf;
    conf.pendant = [&](const QString& q) {
      if (q == t.path("s/.DS_Store")) {
        QVERIFY(::rename(QFile::encodeName(t.path("s")).constData(), QFile::encodeName(t.path("s-old")).constData()) == 0);
        t.makeLink("s", dehors.root());
      } else if (q == t.path("u/.DS_Store/")) {
        QVERIFY(::rename(QFile::encodeName(t.path("u/.DS_Store")).constData(),
                         QFile::encodeName(t.path("u-old")).constData()) == 0);
        t.makeLink("u/.DS_Store", dehors.path("d"));
      }
    };
    NettoiRun run(noms({".DS_Store"}), ops(&conf));
    parcourir(run, t.root());
    QCOMPARE(conf.questions.size(), 2);
    QCOMPARE(TestSupport::readFile(dehors.path(".DS_Store")), QByteArray("outside"));
    QCOMPARE(TestSupport::readFile(dehors.path("d/x")), QByteArray("outside"));
    QVERIFY(!existe(t.path("s-old/.DS_Store")));  // the item examined
    QVERIFY(existe(t.path("u/.DS_Store")));       // not the folder asked about
    QVERIFY(existe(t.path("u-old/y")));
    QCOMPARE(run.lignes(), QStringList{" \u2022 #E2\t" + t.path("u/.DS_Store/")});
    QVERIFY(Fncts::ArretUrg.load());
  }

  // What is deleted is the item asked about, however long the question stays
  // open: another item moved into its name meanwhile (a folder into a file's
  // name, a file into a folder's, another file into a file's) is left whole,
  // the entry is reported not deleted and the run ends there.
  void autreElementSousLeNomPendantLaQuestion_data() {
    QTest::addColumn<QString>("vu");      // what was asked about: "fichier" or "dossier"
    QTest::addColumn<QString>("arrive");  // what takes its name: "fichier" or "dossier"
    for (const char* a : {"fichier", "dossier"})
      for (const char* b : {"fichier", "dossier"}) QTest::addRow("%s, then a %s", a, b) << a << b;
  }
  void autreElementSousLeNomPendantLaQuestion() {
    QFETCH(QString, vu);
    QFETCH(QString, arrive);
    TempTree t;
    TempTree dehors;
    const QString r = t.makeDir("Choisi");
    if (vu == "fichier") t.makeFile("Choisi/a/.DS_Store", "vu");
    else t.makeFile("Choisi/a/.DS_Store/dedans", "vu");
    t.makeFile("Choisi/b/.DS_Store", "suivant");
    if (arrive == "fichier") dehors.makeFile("arrive", "precieux");
    else dehors.makeFile("arrive/sous/precieux.txt", "precieux");
    Confirmations conf;
    QMap<QByteArray, QByteArray> apresEchange;
    conf.pendant = [&](const QString& q) {
      if (!q.startsWith(r + "/a/")) return;
      QVERIFY(QFile::rename(r + "/a/.DS_Store", r + "/a-vu"));
      QVERIFY(QFile::rename(dehors.path("arrive"), r + "/a/.DS_Store"));
      apresEchange = TestSupport::treeState(t.root());
    };
    NettoiRun run(noms({".DS_Store"}), ops(&conf));
    parcourir(run, r);
    QCOMPARE(conf.questions.size(), 1);
    QCOMPARE(TestSupport::treeState(t.root()), apresEchange);
    QCOMPARE(run.lignes(), QStringList{" \u2022 #E2\t" + r + "/a/.DS_Store" + (vu == "dossier" ? "/" : "")});
    QVERIFY(Fncts::ArretUrg.load());
  }

  // Without the confirmation, another program exchanges the matched item
  // with an outside one of the same kind just before each step of its
  // removal: the outside item survives whole (where the exchange left it),
  // the entry is reported not deleted, and the run ends there. What was
  // moved aside never stays under a private name.
  void echangeAuxPasDeLaSuppression_data() {
    using Pas = platform::detail::Step;
    QTest::addColumn<QString>("genre");
    QTest::addColumn<int>("pas");
    QTest::addColumn<bool>("cote");  // the item moved aside is exchanged (else its name)
    for (const char* g : {"fichier", "dossier"}) {
      QTest::addRow("%s, its name before the move aside", g) << g << int(Pas::RemovalMoveAside) << false;
      QTest::addRow("%s, moved aside, before its check", g) << g << int(Pas::RemovalCheck) << true;
    }
    QTest::addRow("dossier, moved aside, before the rmdir") << "dossier" << int(Pas::RemovalRemove) << true;
  }
  void echangeAuxPasDeLaSuppression() {
    QFETCH(QString, genre);
    QFETCH(int, pas);
    QFETCH(bool, cote);
    TempTree t;
    const QString r = t.makeDir("Choisi");
    if (genre == "fichier") {
      t.makeFile("Choisi/s/.DS_Store", "choisi");
      t.makeFile("dehors", "precieux");
    } else {
      t.makeFile("Choisi/s/.DS_Store/x", "choisi");
      t.makeFile("dehors/precieux.txt", "precieux");
      t.makeFile("dehors/sous/aussi.txt", "aussi");
    }
    const QByteArray dehors = QFile::encodeName(t.path("dehors"));
    QMap<QByteArray, QByteArray> apresEchange;
    using Pas = platform::detail::Step;
    platform::detail::setStepHook([&](const platform::detail::StepAt& at) {
      const Pas p = at.step;
      const int fd = at.folderFd;
      const QByteArray& nom = at.name;
      const QByteArray& a = at.other;
      if (int(p) != pas) return;
      QCOMPARE(::renameat2(fd, (cote ? a : nom).constData(), AT_FDCWD, dehors.constData(), RENAME_EXCHANGE), 0);
      apresEchange = TestSupport::treeState(t.root());
      if (cote) {  // put back under its name, as the removal does
        const QByteArray aside = "Choisi/s/" + a;
        QMap<QByteArray, QByteArray> remis;
        for (auto [k, v] : apresEchange.asKeyValueRange())
          remis.insert(k.startsWith(aside) ? "Choisi/s/.DS_Store" + k.mid(aside.size()) : k, v);
        apresEchange = remis;
      }
    });
    NettoiRun run(noms({".DS_Store"}), ops());
    parcourir(run, r);
    platform::detail::setStepHook({});
    QVERIFY(!apresEchange.isEmpty());
    QCOMPARE(TestSupport::treeState(t.root()), apresEchange);
    QVERIFY(TestSupport::treeContents(t.root()).contains("precieux"));
    QCOMPARE(run.lignes(), QStringList{" \u2022 #E2\t" + r + "/s/.DS_Store" + (genre == "dossier" ? "/" : "")});
    QVERIFY(Fncts::ArretUrg.load());
  }

  // The worker: a question that got no answer (a box nobody answered, or
  // the question released as its window or job went) stops the run. Nothing
  // is deleted, and the items after it are not asked about.
  void questionSansReponse() {
    TempTree t;
    for (const char* n : {"m1", "m2", "m3"}) t.makeFile(n);
    Travail<EntreeNettoyage, ResultatNettoyage> job(&ThreadNettoi_Run, nullptr, nullptr);
    int questions = 0;
    job.setConfirmation([&](const QString&) {
      ++questions;
      return ContexteTravail::SansReponse;
    });
    QSignalSpy fin(&job, &TravailBase::termine);
    job.lancer({t.root(), {}, {"m1", "m2", "m3"}, {true, true, true}, true});
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(questions, 1);
    for (const char* n : {"m1", "m2", "m3"}) QVERIFY(QFileInfo::exists(t.path(n)));
  }

  void reponsesDuDialogue() {
    using R = Fncts::Reponse;
    QCOMPARE(NettoiRun::reponseDialogue(R::Action), ReponseSupp::Supprimer);
    QCOMPARE(NettoiRun::reponseDialogue(R::Annuler), ReponseSupp::NePasSupprimer);
    QCOMPARE(NettoiRun::reponseDialogue(R::Alterne), ReponseSupp::Arreter);
    // Nobody answered (the quit closed the box): nothing more is deleted.
    QCOMPARE(NettoiRun::reponseDialogue(R::Personne), ReponseSupp::Arreter);
    // A person closed it in its title bar: the item is kept, and no
    // internal-check box says otherwise.
    Seams::resetAll();
    QCOMPARE(NettoiRun::reponseDialogue(R::Aucune), ReponseSupp::NePasSupprimer);
    QVERIFY(Seams::shownMessages().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TstNettoiRun)
#include "tst_nettoi_run.moc"
