// The refresh window's step, its end timer and its report.
#include <QElapsedTimer>
#include <QtTest>

#include "tools/FinRafraich.h"
#include "tools/Rafraich.h"

using Action = FinRafraich::Action;
using Etat = FinRafraich::Etat;
// Lets QTest::addColumn and QFETCH carry QList<bool> as a column type.
Q_DECLARE_METATYPE(QList<bool>)

class TstRafraich : public QObject {
  Q_OBJECT
 private slots:
  // The step returns an empty string when nothing is left unrefreshed. The timer checks that it
  // lasts at least DureeEtapeMs.
  void etapeNeRafraichitRien() {
    QElapsedTimer t;
    t.start();
    QCOMPARE(Rafraich::RafraichFenetres(), QString());
    QVERIFY(t.elapsed() >= Rafraich::DureeEtapeMs);  // never wakes early
  }

  void rapport() {
    // The names are passed through unchanged as the explanation, and there is a single Ok button
    // with no cancel or alternate.
    const DialogueDecrit d = Rafraich::rapportNonMaj("Documents\nImages");
    QCOMPARE(d.message, "Les fenêtres suivantes non pas pu être mises à jour :");
    QCOMPARE(d.explication, "Documents\nImages");
    QCOMPARE(d.action, "Ok");
    QVERIFY(d.annuler.isEmpty());
    QVERIFY(d.alterne.isEmpty());
    QCOMPARE(d.genre, 0);
    QCOMPARE(d.bips, 0);
  }

  // Each row: the step's answer, whether a dialog is open at each firing,
  // and what each firing does ('R' re-arm for 1 s, 'P' report then close,
  // 'F' close).
  void timer_data() {
    QTest::addColumn<QString>("nonMaj");
    QTest::addColumn<QList<bool>>("dialogues");
    QTest::addColumn<QString>("actions");
    QTest::newRow("nothing to report") << "" << QList<bool>{false} << "F";
    QTest::newRow("a dialog open for two seconds") << "" << QList<bool>{true, true, false} << "RRF";
    QTest::newRow("windows left") << "Documents" << QList<bool>{false} << "P";
    QTest::newRow("windows left, after a dialog") << "Documents" << QList<bool>{true, false} << "RP";
  }
  // The step's end arms the timer at 100 ms. Each tic is told whether a dialog is open. An open
  // dialog re-arms the timer at 1000 ms; with none open, a non-empty nonMaj is reported, otherwise
  // the window closes. For example, true, true, false gives RRF.
  void timer() {
    QFETCH(QString, nonMaj);
    QFETCH(QList<bool>, dialogues);
    QFETCH(QString, actions);
    FinRafraich f;
    QCOMPARE(f.etat(), Etat::Rafraichissement);
    QVERIFY(!f.arme());
    f.etapeTerminee(nonMaj);
    QVERIFY(f.arme());
    QCOMPARE(f.periode(), 100);
    QString faites;
    for (bool dialogue : dialogues) {
      const Action a = f.tic(dialogue);
      if (a == Action::Rearmer) {
        faites += 'R';
        QVERIFY(f.arme());
        QCOMPARE(f.periode(), 1000);
        QCOMPARE(f.etat(), Etat::AttenteDialogue);
      } else if (a == Action::Rapporter) {
        faites += 'P';
        QCOMPARE(f.rapport(), Rafraich::rapportNonMaj(nonMaj));
      } else if (a == Action::Fermer) {
        faites += 'F';
      } else {
        // Any Rien lands in the string as '-', so an unexpected Rien fails the comparison with
        // actions.
        faites += '-';
      }
    }
    QCOMPARE(faites, actions);
    // Closed, with the timer off and back at its design period.
    QCOMPARE(f.etat(), Etat::Fermee);
    QVERIFY(!f.arme());
    QCOMPARE(f.periode(), 100);
    QCOMPARE(f.tic(false), Action::Rien);
  }

  // Before etapeTerminee, a tic does nothing whatever the dialog state, and the state stays
  // Rafraichissement.
  void ticAvantLaFinDeLEtape() {
    FinRafraich f;
    QCOMPARE(f.tic(false), Action::Rien);
    QCOMPARE(f.tic(true), Action::Rien);
    QCOMPARE(f.etat(), Etat::Rafraichissement);
  }

  // The second end with "Documents" is ignored, so nonMaj stays empty and the tic closes. A
  // further end after closing does not re-arm the timer.
  void seuleLaPremiereFinCompte() {
    FinRafraich f;
    f.etapeTerminee("");
    f.etapeTerminee("Documents");
    QCOMPARE(f.nonMaj(), QString());
    QCOMPARE(f.tic(false), Action::Fermer);
    f.etapeTerminee("Documents");
    QCOMPARE(f.etat(), Etat::Fermee);
    QVERIFY(!f.arme());
  }
};

QTEST_MAIN(TstRafraich)
#include "tst_rafraich.moc"
