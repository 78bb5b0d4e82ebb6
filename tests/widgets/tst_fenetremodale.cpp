// The modal window base waited for (executer): how the wait ends (the
// window's own close, the application's quit event, the application leaving
// its event loops, the window destroyed), the closes it refuses meanwhile,
// and a second opening while it is open.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "platform/Seams.h"
#include "tests/support/TestSupportGui.h"
#include "util/FnctsFlags.h"
#include "util/SortieProgramme.h"
#include "widgets/FenetreModale.h"
#include "widgets/WindowHelpers.h"

namespace {

// Counts its openings and the closes it lets through.
class Essai : public FenetreModale {
 public:
  Essai() : FenetreModale(QStringLiteral("Essai"), GardeOccupation | RefusFermetureTitre) {}
  int ouvertures = 0;
  int fermetures = 0;

 protected:
  void Event_Opening() override { ++ouvertures; }
  bool Event_CancelClosing() override {
    if (FenetreModale::Event_CancelClosing()) return true;
    ++fermetures;
    return false;
  }
};

int bips() { return Seams::soundSink()->beeps; }

}  // namespace

class TstFenetreModale : public QObject {
  Q_OBJECT

 private slots:
  void init() { TestSupport::resetToStartedIdle(); }

  void finDeLAttente_data() {
    QTest::addColumn<QString>("fin");
    QTest::addColumn<int>("resultat");
    QTest::newRow("its own close") << "fermer" << int(QDialog::Accepted);
    QTest::newRow("the application's quit event") << "quit" << int(QDialog::Rejected);
    QTest::newRow("the application leaves its loops") << "exit" << int(QDialog::Rejected);
    QTest::newRow("destroyed while waited for") << "detruire" << int(QDialog::Rejected);
  }
  // The wait runs under the application's own event loop, as in the program.
  void finDeLAttente() {
    QFETCH(QString, fin);
    QFETCH(int, resultat);
    auto* w = new Essai;
    QPointer<Essai> p(w);
    bool vu = false;
    TestSupport::pendantModale("Essai", [&](QWidget&) {
      vu = true;
      QVERIFY(!Fncts::DrapMenu);
      // Closes other than its own are refused with one beep each.
      w->close();
      w->reject();
      w->done(QDialog::Accepted);
      QCOMPARE(bips(), 3);
      QVERIFY(w->isVisible());
      if (fin == "fermer") {
        w->fermer(QDialog::Accepted);
      } else if (fin == "quit" || fin == "exit") {
        TestSupport::finirApplication(fin == "quit");
      } else {
        delete w;
      }
    });
    int rendu = -2;
    bool ouverteApres = true;
    TestSupport::sousBoucleApplication([&] {
      rendu = w->executer();
      if (p) ouverteApres = w->isVisible() || w->ouverte();
    });
    QVERIFY(vu);
    QCOMPARE(rendu, resultat);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!SortieProgramme::enCours());
    QCOMPARE(bips(), 3);
    if (fin == "detruire") {
      QVERIFY(!p);
      return;
    }
    // Closed through its own rule once, its state kept; still there for the
    // caller that waited.
    QVERIFY(p);
    QVERIFY(!ouverteApres);
    QCOMPARE(w->ouvertures, 1);
    QCOMPARE(w->fermetures, 1);
    delete w;
  }

  // Asked again while it is open, waited for or not: the same window, one
  // opening, one close that ends every wait and runs every continuation. A
  // window opened by ouvrir() is released only once no caller waits.
  void ouverteDeNouveau() {
    auto* w = new Essai;
    QPointer<Essai> p(w);
    int interieur = -2;
    bool suite = false;
    bool presenteApresInterieur = false;
    TestSupport::pendantModale("Essai", [&](QWidget&) {
      w->ouvrir([&] { suite = true; });
      QTimer::singleShot(0, w, [w] { w->fermer(QDialog::Rejected); });
      interieur = w->executer();
      presenteApresInterieur = !p.isNull();
    });
    const int exterieur = w->executer();
    QCOMPARE(interieur, int(QDialog::Rejected));
    QCOMPARE(exterieur, int(QDialog::Rejected));
    QVERIFY(presenteApresInterieur);
    QVERIFY(p);
    QVERIFY(suite);
    QCOMPARE(w->ouvertures, 1);
    QCOMPARE(w->fermetures, 1);
    QCOMPARE(bips(), 0);
    QVERIFY(Fncts::DrapMenu);
    QTRY_VERIFY_WITH_TIMEOUT(!p, TestSupport::kAttenteMs);
  }

  // While it is open, the quit key typed in it (it has no menu bar) or in a
  // window it blocks (where Qt drops a key without a word) asks the
  // application's quit each time; without a route, each is refused with one
  // beep. The window stays open; once it has closed, the key is no longer
  // its.
  void toucheQuitter_data() {
    QTest::addColumn<bool>("dansBloquee");
    QTest::addColumn<bool>("route");
    QTest::newRow("in it") << false << true;
    QTest::newRow("in the window it blocks") << true << true;
    QTest::newRow("in it, no route") << false << false;
    QTest::newRow("in the window it blocks, no route") << true << false;
  }
  void toucheQuitter() {
    QFETCH(bool, dansBloquee);
    QFETCH(bool, route);
    QWidget principale;
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    int demandes = 0;
    if (route) Fncts::setDemandeQuitter([&] { ++demandes; });
    const auto sansRoute = qScopeGuard([] { Fncts::setDemandeQuitter({}); });
    Essai w;
    bool active = false, ouverte = false;
    int demandesPendant = -1, bipsPendant = -1;
    TestSupport::pendantModale("Essai", [&](QWidget&) {
      active = QTest::qWaitForWindowActive(&w);
      QWidget* cible = dansBloquee ? &principale : static_cast<QWidget*>(&w);
      QTest::keyClick(cible, Qt::Key_Q, Qt::ControlModifier);
      QTest::keyClick(cible, Qt::Key_Q, Qt::ControlModifier);
      demandesPendant = demandes;
      bipsPendant = bips();
      ouverte = w.isVisible();
      w.fermer(QDialog::Rejected);
    });
    w.executer();
    QVERIFY(active);
    QVERIFY(ouverte);
    QCOMPARE(demandesPendant, route ? 2 : 0);
    QCOMPARE(bipsPendant, route ? 0 : 2);
    QTest::keyClick(&principale, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(demandes, demandesPendant);
    QCOMPARE(bips(), bipsPendant);
  }
};

QTEST_MAIN(TstFenetreModale)
#include "tst_fenetremodale.moc"
