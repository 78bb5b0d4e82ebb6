// The job runner (a pure run on a worker thread, its own stop token, the
// confirmation bridge, teardown) and the time-slice runner (slice length,
// polls while a dialog is open or a stop waits, the stop, the end).
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>

#include "jobs/Tranches.h"
#include "jobs/Travail.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "util/FnctsFlags.h"

namespace {
struct Entree {
  int n = 0;
};
struct Resultat {
  int vus = 0;
  bool arrete = false;
  QList<int> reponses;
  Qt::HANDLE thread = nullptr;
};

// Counts up to n, testing the stop before each step.
Resultat compter(const Entree& e, ContexteTravail& ctx) {
  Resultat r;
  r.thread = QThread::currentThreadId();
  for (int i = 0; i < e.n; ++i) {
    if (ctx.arret()) {
      r.arrete = true;
      break;
    }
    ++r.vus;
  }
  return r;
}

// Spins until stopped.
Resultat tourner(const Entree&, ContexteTravail& ctx) {
  Resultat r;
  while (!ctx.arret()) QThread::yieldCurrentThread();
  r.arrete = true;
  return r;
}

qint64 gTick = 0;

// Holds back the calls a job's worker posts to its owner's thread (its
// questions), as an owner too busy to answer.
struct RetenueQuestions : QObject {
  bool vue = false;  // one came
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MetaCall) return false;
    vue = true;
    return true;
  }
};

struct Liste : TravailEnTranches {
  int n = 20;
  QList<int> faits;
  QList<QPair<int, int>> arrets;
  int tranches = 0, fins = 0;
  int nombreElements() override { return n; }
  void traiterElement(int i) override {
    faits << i;
    ++gTick;  // each element costs one tick
  }
  void debutTranche() override { ++tranches; }
  void arretDemande(int suivant, int nombre) override { arrets << qMakePair(suivant, nombre); }
  void finTravail() override { ++fins; }
};

// Elements that keep coming while they are handled (a producer still runs).
struct Arrivees : Liste {
  bool aVenir = true;
  int apres = -1, nApres = 0;  // handling element `apres` brings the number to nApres
  bool elementsAVenir() override { return aVenir; }
  void traiterElement(int i) override {
    Liste::traiterElement(i);
    if (i == apres) n = nApres;
  }
};

// One firing of the runner's timer, by hand.
void tirer(Tranches& t) {
  t.minuterie()->stop();
  t.tranche();
}

// Fires the runner's slices by hand until it ends.
int finir(Tranches& t, int max = 1000) {
  int firings = 0;
  while (t.enCours() && firings < max) {
    t.minuterie()->stop();
    t.tranche();
    ++firings;
  }
  return firings;
}
}  // namespace

class TstJobs : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Seams::resetAll();
  }

  void resultComesBackOnTheOwnersThread() {
    Travail<Entree, Resultat> job(&compter, nullptr, &Fncts::ArretUrg);
    QSignalSpy fin(&job, &TravailBase::termine);
    Entree e{1000};
    job.lancer(e);
    e.n = 1;  // the job works on its own copy
    QVERIFY(job.enCours());
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QVERIFY(!job.enCours());
    const Resultat r = job.prendreResultat();
    QCOMPARE(r.vus, 1000);
    QVERIFY(!r.arrete);
    QVERIFY(r.thread != QThread::currentThreadId());
    // The job runs again with a new input.
    job.lancer(Entree{3});
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(job.prendreResultat().vus, 3);
  }

  void ownStopLeavesTheUsersFlag() {
    Travail<Entree, Resultat> job(&tourner, nullptr, &Fncts::ArretUrg);
    QSignalSpy fin(&job, &TravailBase::termine);
    job.lancer({});
    job.arreter();
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QVERIFY(job.prendreResultat().arrete);
    QVERIFY(!Fncts::ArretUrg);
  }

  void usersStopStopsIt() {
    Travail<Entree, Resultat> job(&tourner, nullptr, &Fncts::ArretUrg);
    QSignalSpy fin(&job, &TravailBase::termine);
    job.lancer({});
    Fncts::ArretUrg = true;
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QVERIFY(job.prendreResultat().arrete);
    Fncts::ArretUrg = false;
    // A job given another flag ignores the user's.
    std::atomic<bool> autre{false};
    Travail<Entree, Resultat> job2(&compter, nullptr, &autre);
    QSignalSpy fin2(&job2, &TravailBase::termine);
    Fncts::ArretUrg = true;
    job2.lancer(Entree{10});
    QVERIFY(fin2.wait(TestSupport::kAttenteMs));
    QCOMPARE(job2.prendreResultat().vus, 10);
  }

  void teardownStopsAndWaits() {
    std::atomic<bool> parti{false};
    auto* job = new Travail<Entree, Resultat>(
        [&parti](const Entree& e, ContexteTravail& ctx) {
          parti = true;
          return tourner(e, ctx);
        },
        nullptr, &Fncts::ArretUrg);
    job->lancer({});
    QTRY_VERIFY_WITH_TIMEOUT(parti, TestSupport::kAttenteMs);  // the worker runs
    delete job;  // returns: the worker saw its own stop
    QVERIFY(!Fncts::ArretUrg);
  }

  void confirmationIsAskedOnTheOwnersThread() {
    Travail<Entree, Resultat> job([](const Entree& e, ContexteTravail& ctx) {
      Resultat r;
      for (int i = 0; i < e.n; ++i) r.reponses << ctx.confirmer(QStringLiteral("Effacer %1 ?").arg(i));
      return r;
    }, nullptr, &Fncts::ArretUrg);
    QStringList questions;
    QList<Qt::HANDLE> threads;
    job.setConfirmation([&](const QString& q) {
      questions << q;
      threads << QThread::currentThreadId();
      return questions.size() == 2 ? 2 : 1;
    });
    QSignalSpy fin(&job, &TravailBase::termine);
    job.lancer(Entree{3});
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(questions, QStringList({"Effacer 0 ?", "Effacer 1 ?", "Effacer 2 ?"}));
    for (Qt::HANDLE t : threads) QCOMPARE(t, QThread::currentThreadId());
    QCOMPARE(job.prendreResultat().reponses, QList<int>({1, 2, 1}));
  }

  void confirmationWithoutHandlerOrAfterStop() {
    Travail<Entree, Resultat> job([](const Entree&, ContexteTravail& ctx) {
      Resultat r;
      r.reponses << ctx.confirmer(QStringLiteral("?"));
      return r;
    }, nullptr, &Fncts::ArretUrg);
    QSignalSpy fin(&job, &TravailBase::termine);
    job.lancer({});
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(job.prendreResultat().reponses, QList<int>({ContexteTravail::SansReponse}));
    int demandes = 0;
    job.setConfirmation([&](const QString&) { return ++demandes; });
    Fncts::ArretUrg = true;
    job.lancer({});
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(job.prendreResultat().reponses, QList<int>({ContexteTravail::SansReponse}));
    QCOMPARE(demandes, 0);
  }

  void teardownReleasesAWaitingQuestion() {
    auto* job = new Travail<Entree, Resultat>([](const Entree&, ContexteTravail& ctx) {
      Resultat r;
      r.reponses << ctx.confirmer(QStringLiteral("?"));
      return r;
    }, nullptr, &Fncts::ArretUrg);
    job->setConfirmation([](const QString&) { return 1; });
    // The question reaches the owner's thread, but its answer never comes:
    // the owner goes first.
    RetenueQuestions retenue;
    job->installEventFilter(&retenue);
    job->lancer({});
    QTRY_VERIFY_WITH_TIMEOUT(retenue.vue, TestSupport::kAttenteMs);
    delete job;  // returns: the worker waiting for its answer was let go
  }

  void slicesOfSixTicks() {
    Seams::setTickSource([] { return gTick; });
    Liste l;
    Tranches t(&l, 500, nullptr, nullptr, &Fncts::ArretUrg);
    t.demarrer();
    QVERIFY(t.enCours());
    QVERIFY(t.minuterie()->isActive());
    QCOMPARE(t.minuterie()->interval(), 10);
    t.minuterie()->stop();
    t.tranche();
    // A slice ends after the first element that finishes more than 6 ticks after its start.
    QCOMPARE(t.suivant(), 7);
    QCOMPARE(t.minuterie()->interval(), 10);
    QCOMPARE(finir(t), 2);
    QCOMPARE(l.faits.size(), 20);
    QCOMPARE(l.tranches, 3);
    QCOMPARE(l.fins, 1);
    QVERIFY(!t.enCours());
    // Nothing to do: one firing ends it.
    Liste vide;
    vide.n = 0;
    Tranches t2(&vide, 500, nullptr, nullptr, &Fncts::ArretUrg);
    t2.demarrer();
    QCOMPARE(finir(t2), 1);
    QCOMPARE(vide.fins, 1);
  }

  void pollsWhileADialogIsOpen() {
    Seams::setTickSource([] { return gTick; });
    Liste l;
    Tranches t(&l, 100, nullptr, nullptr, &Fncts::ArretUrg);
    t.demarrer();
    Fncts::DrapDiagBox = true;
    t.minuterie()->stop();
    t.tranche();
    QVERIFY(l.faits.isEmpty());
    QCOMPARE(t.minuterie()->interval(), 100);
    Fncts::DrapDiagBox = false;
    QCOMPARE(finir(t), 3);
    QCOMPARE(l.faits.size(), 20);
  }

  void stopIsTakenAtTheNextPoll() {
    Seams::setTickSource([] { return gTick; });
    Liste l;
    Tranches t(&l, 500, nullptr, nullptr, &Fncts::ArretUrg);
    t.demarrer();
    t.minuterie()->stop();
    t.tranche();
    Fncts::ArretUrg = true;
    t.minuterie()->stop();
    t.tranche();  // first sees the stop: waits one poll
    QCOMPARE(t.minuterie()->interval(), 500);
    QVERIFY(l.arrets.isEmpty());
    QCOMPARE(finir(t), 1);
    QCOMPARE(l.arrets, (QList<QPair<int, int>>{{7, 20}}));
    QCOMPARE(l.faits.size(), 7);
    QCOMPARE(l.fins, 1);
    QVERIFY(Fncts::ArretUrg);  // the runner only reads the flag
  }

  // Elements handled as they come, in order; the work ends once no more are to come.
  void elementsThatKeepComing() {
    Seams::setTickSource([] { return gTick; });
    Arrivees l;
    l.n = 3;
    l.apres = 4;  // two more arrive while element 4 is handled: the same slice takes them
    l.nApres = 7;
    Tranches t(&l, 500, nullptr, nullptr, &Fncts::ArretUrg);
    t.demarrer();
    tirer(t);
    QCOMPARE(l.faits, (QList<int>{0, 1, 2}));
    QVERIFY(t.enCours());
    QVERIFY(t.minuterie()->isActive());
    QCOMPARE(t.minuterie()->interval(), 10);
    tirer(t);  // nothing new: no slice
    QCOMPARE(l.tranches, 1);
    QVERIFY(t.enCours());
    l.n = 5;
    tirer(t);
    QCOMPARE(l.faits, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    QCOMPARE(l.tranches, 2);
    // The last ones come with the end: handled before the work ends.
    l.n = 9;
    l.aVenir = false;
    QCOMPARE(finir(t), 1);
    QCOMPARE(l.faits.size(), 9);
    QCOMPARE(l.fins, 1);
    // Nothing more comes after all were handled: the work ends.
    Arrivees vide;
    vide.n = 0;
    Tranches t2(&vide, 500, nullptr, nullptr, &Fncts::ArretUrg);
    t2.demarrer();
    tirer(t2);
    QVERIFY(t2.enCours());
    vide.aVenir = false;
    QCOMPARE(finir(t2), 1);
    QCOMPARE(vide.fins, 1);
  }

  // A stop is taken once; the work then waits for the producer's end without handling more.
  void stopWaitsForElementsStillComing() {
    Seams::setTickSource([] { return gTick; });
    Arrivees l;
    l.n = 2;
    Tranches t(&l, 500, nullptr, nullptr, &Fncts::ArretUrg);
    t.demarrer();
    tirer(t);
    Fncts::ArretUrg = true;
    tirer(t);  // waits one poll
    QVERIFY(l.arrets.isEmpty());
    tirer(t);
    QCOMPARE(l.arrets, (QList<QPair<int, int>>{{2, 2}}));
    QVERIFY(t.enCours());
    l.n = 6;
    tirer(t);
    tirer(t);
    QVERIFY(t.enCours());
    QCOMPARE(l.arrets.size(), 1);
    l.aVenir = false;
    QCOMPARE(finir(t), 1);
    QCOMPARE(l.faits, (QList<int>{0, 1}));
    QCOMPARE(l.fins, 1);
  }
};

QTEST_GUILESS_MAIN(TstJobs)
#include "tst_jobs.moc"
