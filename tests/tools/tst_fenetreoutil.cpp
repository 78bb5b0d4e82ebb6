// The life the three tool windows share: one window at a time across a close
// and a quick reopening, the open marker, the frame kept as the client area,
// and a window that goes while its job runs.
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "app/App.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/PiloteBtmod.h"
#include "tools/TableOutils.h"
#include "tools/WinAlDoss.h"
#include "tools/WinBtmod.h"
#include "tools/WinClDoss.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

using TestSupport::TempTree;
using T = Occupation::Travail;

namespace {

QMainWindow* instance(const QString& nom, bool creer) {
  if (nom == u"WinClDoss") return WinClDoss::instance(creer);
  if (nom == u"WinAlDoss") return WinAlDoss::instance(creer);
  return WinBtmod::instance(creer);
}

T travailDe(const QString& nom) { return TableOutils::parNom(nom)->travail; }

Seams::SystemAccounts comptes() {
  Seams::SystemAccounts c;
  c.users = {{"adam", 1000}};
  c.groups = {{"staff", 50}};
  return c;
}

}  // namespace

class TstFenetreOutil : public QObject {
  Q_OBJECT

  static void lignes() {
    QTest::addColumn<QString>("nom");
    QTest::newRow("cleaner") << "WinClDoss";
    QTest::newRow("alias keeper") << "WinAlDoss";
    QTest::newRow("permissions") << "WinBtmod";
  }

 private slots:
  void init() {
    TestSupport::resetToStartedIdle();
    App* app = App::instance();
    app->DrapOkQuit = false;
    for (const char* nom : {"WinClDoss", "WinAlDoss", "WinBtmod"}) app->reglages().CadresOutils[QLatin1String(nom)] = {0, 0, 0, 0};
    Seams::setAccountSource(comptes);
  }
  void cleanup() {
    for (const char* nom : {"WinClDoss", "WinAlDoss", "WinBtmod"}) delete instance(nom, false);
    QTest::qWait(0);
    Seams::resetAll();
    Fncts::ArretUrg = false;
    Occupation::instance().reinitialiser();
  }

  // Closed, then opened again before the closed window is destroyed: the
  // new window is the instance, and the old one's end leaves its marker alone.
  void reouvertureRapide_data() { lignes(); }
  void reouvertureRapide() {
    QFETCH(QString, nom);
    const T travail = travailDe(nom);
    Occupation& o = Occupation::instance();
    QPointer<QMainWindow> premiere = instance(nom, true);
    premiere->show();
    QVERIFY(o.fenetreOuverte(travail));
    QVERIFY(premiere->close());
    QVERIFY(premiere);  // destroyed later
    QVERIFY(!instance(nom, false));
    QVERIFY(!o.fenetreOuverte(travail));
    QPointer<QMainWindow> seconde = instance(nom, true);
    QVERIFY(seconde && seconde != premiere);
    QTRY_VERIFY(!premiere);
    QVERIFY(o.fenetreOuverte(travail));
    QCOMPARE(instance(nom, false), seconde.data());
  }

  // Moved, closed and opened again: the client area comes back where it was,
  // and a busy interface refuses the close with the window kept open.
  void cadreEtRefus_data() { lignes(); }
  void cadreEtRefus() {
    QFETCH(QString, nom);
    const T travail = travailDe(nom);
    QMainWindow* w = instance(nom, true);
    w->show();
    const QRect place(QPoint(240, 180), w->size());
    w->setGeometry(place);
    Fncts::DrapMenu = false;
    QVERIFY(!w->close());
    QVERIFY(Occupation::instance().fenetreOuverte(travail));
    Fncts::DrapMenu = true;
    QVERIFY(w->close());
    QTRY_VERIFY(!instance(nom, false));
    w = instance(nom, true);
    QCOMPARE(w->geometry(), place);
  }

  // A window destroyed while its job runs (the program's end): the job stops
  // with it and the busy state comes back.
  void detruiteEnTravail_data() { lignes(); }
  void detruiteEnTravail() {
    QFETCH(QString, nom);
    const T travail = travailDe(nom);
    TempTree t;
    const QString fichier = t.makeFile("a/f.txt", "x");
    Occupation& o = Occupation::instance();
    AppReglages& r = App::instance()->reglages();
    QPointer<QMainWindow> w;
    if (nom == u"WinBtmod") {
      WinBtmod* b = PiloteBtmod::ouvrir();
      PiloteBtmod::choisir(b, fichier, false);
      PiloteBtmod::cocher(b, "-........");
      Seams::pushMessageAnswer("Traiter");
      w = b;
      TestSupport::ctl<QPushButton>(*b, "PushButtTrait")->click();
    } else {
      (nom == u"WinClDoss" ? r.DossAnett : r.DossTalias) = t.path("a");
      w = instance(nom, true);
      TestSupport::ctl<QPushButton>(*w, nom == u"WinClDoss" ? "PushButtNettoyer" : "PushButtTraitAlias")->click();
    }
    QVERIFY(o.enCours(travail));
    QVERIFY(!o.libre());
    delete w.data();
    QVERIFY(!o.enCours(travail));
    QVERIFY(o.libre());
    QVERIFY(!o.fenetreOuverte(travail));
  }
};

QTEST_MAIN(TstFenetreOutil)
#include "tst_fenetreoutil.moc"
