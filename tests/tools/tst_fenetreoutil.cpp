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
#include "tools/WinAlDoss.h"
#include "tools/WinBtmod.h"
#include "tools/WinClDoss.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

using TestSupport::TempTree;
using T = Occupation::Travail;

namespace {

QMainWindow* instance(T t, bool creer) {
  switch (t) {
    case T::Nettoyage:
      return WinClDoss::instance(creer);
    case T::Alias:
      return WinAlDoss::instance(creer);
    default:
      return WinBtmod::instance(creer);
  }
}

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
    QTest::addColumn<int>("kind");
    QTest::newRow("cleaner") << int(T::Nettoyage);
    QTest::newRow("alias keeper") << int(T::Alias);
    QTest::newRow("permissions") << int(T::Permissions);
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
    for (T t : {T::Nettoyage, T::Alias, T::Permissions}) delete instance(t, false);
    QTest::qWait(0);
    Seams::resetAll();
    Fncts::ArretUrg = false;
    Occupation::instance().reinitialiser();
  }

  // Closed, then opened again before the closed window is destroyed: the
  // new window is the instance, and the old one's end leaves its marker alone.
  void reouvertureRapide_data() { lignes(); }
  void reouvertureRapide() {
    QFETCH(int, kind);
    const T travail = T(kind);
    Occupation& o = Occupation::instance();
    QPointer<QMainWindow> premiere = instance(travail, true);
    premiere->show();
    QVERIFY(o.fenetreOuverte(travail));
    QVERIFY(premiere->close());
    QVERIFY(premiere);  // destroyed later
    QVERIFY(!instance(travail, false));
    QVERIFY(!o.fenetreOuverte(travail));
    QPointer<QMainWindow> seconde = instance(travail, true);
    QVERIFY(seconde && seconde != premiere);
    QTRY_VERIFY(!premiere);
    QVERIFY(o.fenetreOuverte(travail));
    QCOMPARE(instance(travail, false), seconde.data());
  }

  // Moved, closed and opened again: the client area comes back where it was,
  // and a busy interface refuses the close with the window kept open.
  void cadreEtRefus_data() { lignes(); }
  void cadreEtRefus() {
    QFETCH(int, kind);
    const T travail = T(kind);
    QMainWindow* w = instance(travail, true);
    w->show();
    const QRect place(QPoint(240, 180), w->size());
    w->setGeometry(place);
    Fncts::DrapMenu = false;
    QVERIFY(!w->close());
    QVERIFY(Occupation::instance().fenetreOuverte(travail));
    Fncts::DrapMenu = true;
    QVERIFY(w->close());
    QTRY_VERIFY(!instance(travail, false));
    w = instance(travail, true);
    QCOMPARE(w->geometry(), place);
  }

  // A window destroyed while its job runs (the program's end): the job stops
  // with it and the busy state comes back.
  void detruiteEnTravail_data() { lignes(); }
  void detruiteEnTravail() {
    QFETCH(int, kind);
    const T travail = T(kind);
    TempTree t;
    const QString fichier = t.makeFile("a/f.txt", "x");
    Occupation& o = Occupation::instance();
    AppReglages& r = App::instance()->reglages();
    QPointer<QMainWindow> w;
    if (travail == T::Permissions) {
      WinBtmod* b = PiloteBtmod::ouvrir();
      PiloteBtmod::choisir(b, fichier, false);
      PiloteBtmod::cocher(b, "-........");
      Seams::pushMessageAnswer("Traiter");
      w = b;
      TestSupport::ctl<QPushButton>(*b, "PushButtTrait")->click();
    } else {
      (travail == T::Nettoyage ? r.DossAnett : r.DossTalias) = t.path("a");
      w = instance(travail, true);
      TestSupport::ctl<QPushButton>(*w, travail == T::Nettoyage ? "PushButtNettoyer" : "PushButtTraitAlias")->click();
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
