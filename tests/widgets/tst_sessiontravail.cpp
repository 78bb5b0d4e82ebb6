// A job's session: the busy state, the stop request and the broadcast at its
// start and end, and the focus the disabling of controls took away.
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "widgets/SessionTravail.h"
#include "tests/support/TestSupport.h"

// A tool window's kind, as a tool registers one.
struct OutilEssai;

class TstSessionTravail : public QObject {
  Q_OBJECT
  using T = Occupation::Travail;

 private slots:
  void init() {
    Occupation::instance().reinitialiser();
    Fncts::DrapMenu = true;
    Occupation::instance().effacerArret();
  }

  void startAndEndApplyEverything() {
    Occupation& o = Occupation::instance();
    QStringList ordre;
    auto c1 = connect(&o, &Occupation::etatApplique, this,
                      [&](bool libre) { ordre << QStringLiteral("fenetres %1").arg(libre); });
    auto c2 = connect(&o, &Occupation::etatChange, this,
                      [&](bool libre) { ordre << QStringLiteral("menu %1").arg(libre); });
    o.arreterTravail();  // left over by an earlier job
    {
      SessionTravail s(T::Element);
      QVERIFY(!o.libre());
      QVERIFY(o.enCours(T::Element));
      QVERIFY(!o.arretDemande());
      QCOMPARE(ordre, QStringList({"fenetres 0", "menu 0"}));
      QVERIFY(o.demanderArret());
      QVERIFY(*o.arret());
      s.terminer();
      s.terminer();  // once only
      QVERIFY(!s.active());
    }
    QVERIFY(o.libre());
    QVERIFY(!o.enCours(T::Element));
    QVERIFY(!o.arretDemande());
    QCOMPARE(ordre, QStringList({"fenetres 0", "menu 0", "fenetres 1", "menu 1"}));
    disconnect(c1);
    disconnect(c2);
  }

  void theDestructorEndsTheJob() {
    Occupation& o = Occupation::instance();
    const T outil = Occupation::travailOutil<OutilEssai>();
    { SessionTravail s(outil); }
    QVERIFY(o.libre());
    QVERIFY(!o.enCours(outil));
  }

  void focusComesBack_data() {
    QTest::addColumn<bool>("utilisateurDeplace");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("moved by the disabling only") << false << "a";
    QTest::newRow("moved by the user meanwhile") << true << "c";
  }
  void focusComesBack() {
    QFETCH(bool, utilisateurDeplace);
    QFETCH(QString, attendu);
    QWidget fenetre;
    auto* l = new QVBoxLayout(&fenetre);
    auto* a = new QLineEdit(&fenetre);
    auto* b = new QLineEdit(&fenetre);
    auto* c = new QLineEdit(&fenetre);
    a->setObjectName("a");
    b->setObjectName("b");
    c->setObjectName("c");
    for (QWidget* w : {a, b, c}) l->addWidget(w);
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    QVERIFY(QTest::qWaitForWindowActive(&fenetre, TestSupport::kAttenteMs));
    a->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), a, TestSupport::kAttenteMs);
    // The window's own slot: `a` is off while busy.
    auto c1 = connect(&Occupation::instance(), &Occupation::etatApplique, a, [a](bool libre) { a->setEnabled(libre); });
    SessionTravail s(T::Liste);
    QVERIFY(QApplication::focusWidget() != a);
    if (utilisateurDeplace) c->setFocus();
    s.terminer();
    QCOMPARE(QApplication::focusWidget()->objectName(), attendu);
    disconnect(c1);
  }

  // The main list's spell: made before its job registers a kind, handed on by
  // a move (the moved-from one ends nothing), applied again for the next job,
  // and the focus it took away comes back at its one end. A stop may be asked
  // from its start, kept for its job until its end.
  void aMovedSessionIsOneSpell() {
    Occupation& o = Occupation::instance();
    QWidget fenetre;
    auto* l = new QVBoxLayout(&fenetre);
    auto* a = new QLineEdit(&fenetre);
    auto* b = new QLineEdit(&fenetre);
    l->addWidget(a);
    l->addWidget(b);
    fenetre.show();
    QApplication::setActiveWindow(&fenetre);
    QVERIFY(QTest::qWaitForWindowActive(&fenetre, TestSupport::kAttenteMs));
    a->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), a, TestSupport::kAttenteMs);
    QList<bool> etats;
    auto c1 = connect(&o, &Occupation::etatApplique, a, [&etats, a](bool libre) {
      etats << libre;
      a->setEnabled(libre);
    });
    std::optional<SessionTravail> entree;
    entree.emplace(std::nullopt);
    QVERIFY(!o.libre());
    QVERIFY(!o.unTravail());  // no kind until the job registers one
    QVERIFY(QApplication::focusWidget() != a);
    QVERIFY(o.demanderArret());
    std::optional<SessionTravail> run;
    run.emplace(std::move(*entree));
    entree.reset();
    QVERIFY(!o.libre());
    QVERIFY(run->active());
    run->appliquer();
    QVERIFY(o.arretDemande());
    QVERIFY(o.sessionSansGenre());
    QCOMPARE(etats, QList<bool>({false, false}));
    run.reset();
    QVERIFY(o.libre());
    QVERIFY(!o.arretDemande());
    QVERIFY(!o.sessionSansGenre());
    QVERIFY(!o.demanderArret());
    QCOMPARE(etats, QList<bool>({false, false, true}));
    QCOMPARE(QApplication::focusWidget(), a);
    disconnect(c1);
  }

  // A busy state nobody set through a session (the program starts busy) is
  // taken over as it is, and freed at the end.
  void repriseFreesABusyStateItFound() {
    Occupation& o = Occupation::instance();
    Fncts::DrapMenu = false;
    QSignalSpy applique(&o, &Occupation::etatApplique);
    {
      SessionTravail s = SessionTravail::reprise();
      QVERIFY(!o.libre());
      QVERIFY(!o.sessionSansGenre());
      QCOMPARE(applique.count(), 0);
    }
    QVERIFY(o.libre());
    QVERIFY(!o.sessionSansGenre());
    QCOMPARE(applique.count(), 1);
  }
};

QTEST_MAIN(TstSessionTravail)
#include "tst_sessiontravail.moc"
