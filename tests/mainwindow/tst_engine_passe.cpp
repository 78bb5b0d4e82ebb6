// The pass driver with a scripted host: slices, stop, outcomes, emptying and
// reset by mode and keys, hand-over of queued elements, no re-entry.
#include <QTimer>
#include <QtTest>

#include "mainwindow/PasseMoteur.h"
#include "platform/Seams.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/OccupationDiscrete.h"
#include "tests/support/TestSupport.h"

namespace {
qint64 gTick = 0;

struct Hote : HotePasse, TravailPasse {
  int lignes = 20;
  QSet<int> problemes;
  QList<int> traitees;
  QList<int> nonAtteintes;
  bool traitFich = false;
  int delList = 1, resReg = 2;
  bool majIc = false, roue = false, session = false;
  bool alt = false, ctrl = false;
  QStringList sons, journal;
  bool repArret = false;
  int attente = 0;
  std::function<void(int)> pendant;

  int nombreLignes() const override { return lignes; }
  bool traiterPosition(int p, bool t) override {
    traitees << p;
    ++gTick;  // each row costs one tick
    if (pendant) pendant(p);
    journal << QString("%1%2").arg(t ? "T" : "A").arg(p);
    return problemes.contains(p);
  }
  void marquerNonAtteinte(int p) override { nonAtteintes << p; }
  bool drapTraitFich() const override { return traitFich; }
  void setDrapTraitFich(bool v) override { traitFich = v; }
  int memButDelList() const override { return delList; }
  int memButResReg() const override { return resReg; }
  bool majIcFinder() const override { return majIc; }
  // The window's session of the main list: the busy flag, as the real one sets it.
  void occuper() override { Fncts::DrapMenu = false; session = true; journal << "enable"; }
  void liberer() override { Fncts::DrapMenu = true; session = false; journal << "enable"; }
  bool listeOccupee() const override { return session; }
  void afficherRoue(bool v) override { roue = v; }
  bool roueVisible() const override { return roue; }
  void jouer(const QString& s) override { sons << s; }
  bool dialogueArret() override { journal << "dlgArret"; return repArret; }
  void dialogueProblemes() override { journal << "dlgProblemes"; }
  void dialogueLaisses() override { journal << "dlgLaisses"; }
  void resetListe() override { journal << "resetListe"; lignes = 0; traitFich = false; }
  void resetReglages() override { journal << QString("resetReglages ainit=%1").arg(Fncts::AinitProg); }
  void trierListe() override { journal << "tri"; }
  bool eltsEnAttente() const override { return attente > 0; }
  void viderEltsEnAttente() override { attente = 0; journal << "viderAttente"; }
  void lancerDrop() override { journal << "drop"; attente = 0; }
  bool altEnfonce() const override { return alt; }
  bool ctrlEnfonce() const override { return ctrl; }
  // The refresh window: the pass goes on when the test calls what it keeps.
  std::function<void()> suiteRafraich;
  void afficherRafraich(std::function<void()> apres) override {
    journal << "rafraich";
    suiteRafraich = std::move(apres);
  }
};

// The main list's job in the register, the beeps and the internal-check boxes.
bool listeEnCours() { return Occupation::instance().enCours(Occupation::Travail::Liste); }
int bips() { return Seams::soundSink()->beeps; }
QStringList internes() {
  QStringList out;
  for (const auto& m : Seams::shownMessages()) out << m.message;
  return out;
}

// Runs the pass's firings by hand until it ends (no waiting on real timers).
int finir(PasseMoteur& p, int max = 1000) {
  int firings = 0;
  while (p.enCours() && firings < max) {
    p.timer()->stop();
    p.TimerTrait_Action();
    ++firings;
  }
  return firings;
}
}  // namespace

class TstEnginePasse : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Seams::resetAll();
    Seams::installSoundSink();
    Occupation::instance().reinitialiser();
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    Seams::setTickSource([] { return gTick; });
  }
  void tranches();
  void apercuSucces();
  void apercuProbleme();
  void traitementModes_data();
  void traitementModes();
  void traitementProblemes();
  void arretApercu();
  void arretTraitement();
  void traiterPendantTravail();
  void arretDansLaSession();
  void listeVide();
  void attenteDialogue();
  void apercuSousUnDialogue();
  void apercuPendantAjout();
  void eltsEnAttente();
  void pasDeReentree();
  void fenetreRafraich_data();
  void fenetreRafraich();
};

void TstEnginePasse::tranches() {
  Hote h;
  PasseMoteur p(&h, &h);
  p.ChangeReglage();
  QVERIFY(p.enCours());
  QVERIFY(!Fncts::DrapMenu);
  QVERIFY(h.roue && listeEnCours());
  QVERIFY(p.timer()->isActive());
  QCOMPARE(p.timer()->interval(), 10);
  p.timer()->stop();
  p.TimerTrait_Action();
  // A slice ends after the first row that finishes more than 6 ticks after its start.
  QCOMPARE(p.thrPn1(), 7);
  QVERIFY(p.timer()->isActive());
  QCOMPARE(p.timer()->interval(), 10);
  QCOMPARE(finir(p), 2);
  QCOMPARE(h.traitees.size(), 20);
  // Rows the list lost under the pass are skipped, not read out of range.
  Hote h2;
  h2.pendant = [&](int r) { if (r == 3) h2.lignes = 5; };
  PasseMoteur p2(&h2, &h2);
  p2.ChangeReglage();
  finir(p2);
  QCOMPARE(h2.traitees, QList<int>({0, 1, 2, 3, 4}));
}

void TstEnginePasse::apercuSucces() {
  Hote h;
  h.traitFich = true;  // the list showed a processing result
  PasseMoteur p(&h, &h);
  p.ChangeReglage();
  QVERIFY(!h.traitFich);
  finir(p);
  QCOMPARE(h.sons, QStringList({"Whit", "Bop"}));
  QCOMPARE(bips(), 0);
  QVERIFY(Fncts::DrapMenu);
  QVERIFY(!listeEnCours() && !h.roue);
  QVERIFY(h.journal.contains("tri"));
  QVERIFY(!h.journal.contains("resetListe"));
  QVERIFY(!h.journal.contains("dlgLaisses"));  // a preview leaves nothing
  QVERIFY(internes().isEmpty());
}

void TstEnginePasse::apercuProbleme() {
  Hote h;
  h.problemes = {4};
  PasseMoteur p(&h, &h);
  p.ChangeReglage();
  finir(p);
  QCOMPARE(bips(), 1);
  QVERIFY(h.sons.isEmpty());
  QVERIFY(!h.journal.contains("dlgProblemes"));
}

void TstEnginePasse::traitementModes_data() {
  QTest::addColumn<int>("delList");
  QTest::addColumn<int>("resReg");
  QTest::addColumn<bool>("alt");
  QTest::addColumn<bool>("ctrl");
  QTest::addColumn<bool>("vide");
  QTest::addColumn<bool>("reset");
  QTest::newRow("1,2 no key") << 1 << 2 << false << false << true << true;
  QTest::newRow("1,2 alt") << 1 << 2 << true << false << false << true;
  QTest::newRow("1,2 ctrl") << 1 << 2 << false << true << true << false;
  QTest::newRow("0,0") << 0 << 0 << false << false << false << false;
  QTest::newRow("0,0 alt ctrl") << 0 << 0 << true << true << true << true;
  QTest::newRow("0,1 ctrl") << 0 << 1 << false << true << false << true;
}

void TstEnginePasse::traitementModes() {
  QFETCH(int, delList);
  QFETCH(int, resReg);
  QFETCH(bool, alt);
  QFETCH(bool, ctrl);
  QFETCH(bool, vide);
  QFETCH(bool, reset);
  Hote h;
  h.delList = delList;
  h.resReg = resReg;
  h.alt = alt;
  h.ctrl = ctrl;
  PasseMoteur p(&h, &h);
  p.ActButtTraiter();
  QVERIFY(p.passeTraitement());
  finir(p);
  QVERIFY(h.journal.contains("T19"));
  QCOMPARE(h.sons, QStringList({"Bop"}));
  // What stays is said after the sound, while the list still shows the pass.
  QVERIFY(h.journal.contains("dlgLaisses"));
  if (vide) QVERIFY(h.journal.indexOf("dlgLaisses") < h.journal.indexOf("resetListe"));
  QCOMPARE(h.journal.contains("resetListe"), vide);
  QCOMPARE(h.journal.contains("resetReglages ainit=0"), reset);
  QVERIFY(Fncts::AinitProg);
  if (!vide) QVERIFY(h.traitFich);  // the list shows the processing result
}

void TstEnginePasse::traitementProblemes() {
  Hote h;
  h.problemes = {2, 9};
  h.alt = h.ctrl = true;
  h.delList = 0;
  h.resReg = 0;
  PasseMoteur p(&h, &h);
  p.ActButtTraiter();
  finir(p);
  QCOMPARE(bips(), 1);
  QVERIFY(h.journal.contains("dlgProblemes"));
  QVERIFY(!h.journal.contains("dlgLaisses"));  // what stays is in the problems' box
  QVERIFY(!h.journal.contains("resetListe"));
  QVERIFY(!h.journal.filter("resetReglages").size());
  QVERIFY(h.sons.isEmpty());
}

void TstEnginePasse::arretApercu() {
  Hote h;
  h.attente = 2;
  PasseMoteur p(&h, &h);
  p.ChangeReglage();
  p.timer()->stop();
  p.TimerTrait_Action();
  QCOMPARE(p.thrPn1(), 7);
  p.ActButtTraiter();  // a pass runs: this is the stop request
  QVERIFY(Fncts::ArretUrg);
  QCOMPARE(h.sons, QStringList({"Zoum"}));
  p.ActButtTraiter();  // a second press does nothing more
  QCOMPARE(h.sons.size(), 1);
  p.timer()->stop();
  p.TimerTrait_Action();
  QCOMPARE(p.periode(), 500);
  QCOMPARE(p.timer()->interval(), 500);
  QCOMPARE(h.traitees.size(), 7);
  finir(p);
  QCOMPARE(h.nonAtteintes.size(), 13);
  QCOMPARE(h.nonAtteintes.first(), 7);
  QCOMPARE(bips(), 1);
  QVERIFY(!h.sons.contains("Bop"));
  QVERIFY(!h.journal.contains("dlgArret"));
  QVERIFY(h.journal.contains("viderAttente"));
  QVERIFY(!h.journal.contains("drop"));
  QVERIFY(!Fncts::ArretUrg);
  QVERIFY(Fncts::DrapMenu);
}

void TstEnginePasse::arretTraitement() {
  for (bool rep : {false, true}) {
    Hote h;
    h.repArret = rep;
    h.delList = 1;
    PasseMoteur p(&h, &h);
    p.ActButtTraiter();
    p.timer()->stop();
    p.TimerTrait_Action();
    Fncts::ArretUrg = true;
    finir(p);
    QCOMPARE(h.traitees.size(), 7);
    QVERIFY(h.nonAtteintes.isEmpty());  // the rest is left as it is
    QVERIFY(h.journal.contains("dlgArret"));
    QVERIFY(!h.journal.contains("resetListe"));
    QCOMPARE(h.journal.contains("resetReglages ainit=0"), rep);
    QVERIFY(h.traitFich);
    init();
  }
}

void TstEnginePasse::traiterPendantTravail() {
  Hote h;
  Occupation::instance().setEnCours(Occupation::Travail::Liste, true);  // a drop run
  PasseMoteur p(&h, &h);
  p.ActButtTraiter();
  QVERIFY(Fncts::ArretUrg);
  QVERIFY(!p.enCours());
  QCOMPARE(h.sons, QStringList({"Zoum"}));
}

// Entries added to a processed list: the spell has begun (the button reads
// "Arrêter") when the preview pass starts. A stop asked in between is the
// pass's: no row is handled and the queued entries go; only a pass that
// begins the spell clears a stop left over, with the internal-check box.
void TstEnginePasse::arretDansLaSession() {
  for (bool sessionCommencee : {true, false}) {
    Hote h;
    h.traitFich = true;
    h.attente = 1;
    if (sessionCommencee) {  // busy with its wheel, as the list's entry makes it
      h.occuper();
      h.roue = true;
    }
    Occupation::instance().arreterTravail();
    PasseMoteur p(&h, &h);
    p.ChangeReglage();
    QVERIFY(!p.passeTraitement());
    finir(p);
    QCOMPARE(h.traitees.isEmpty(), sessionCommencee);
    QCOMPARE(h.nonAtteintes.size(), sessionCommencee ? 20 : 0);
    QCOMPARE(h.journal.contains("drop"), !sessionCommencee);
    QCOMPARE(internes().isEmpty(), sessionCommencee);
    if (!sessionCommencee) QVERIFY(internes().first().contains("ArretUrg should be False"));
    QVERIFY(!Fncts::ArretUrg);
    if (sessionCommencee) {
      QCOMPARE(bips(), 1);
      QVERIFY(h.journal.contains("viderAttente"));
      QVERIFY(Fncts::DrapMenu);
    }
    init();
  }
}

void TstEnginePasse::listeVide() {
  Hote h;
  h.lignes = 0;
  PasseMoteur p(&h, &h);
  p.ChangeReglage();
  QVERIFY(!p.enCours());
  QCOMPARE(bips(), 0);
  p.ActButtTraiter();
  QCOMPARE(bips(), 1);
  QVERIFY(!p.enCours());
  h.majIc = true;
  p.ActButtTraiter();
  QVERIFY(p.enCours());
  finir(p);
  QVERIFY(h.journal.contains("rafraich"));
  std::exchange(h.suiteRafraich, {})();
  QCOMPARE(h.sons, QStringList({"Bop"}));
  QVERIFY(h.journal.contains("resetReglages ainit=0"));
  // Internal check: an empty list with the interface blocked is repaired.
  Fncts::DrapMenu = false;
  Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
  p.ChangeReglage();
  QCOMPARE(internes().size(), 1);
  QVERIFY(internes().first().endsWith("ChangeReglage : DrapMenu is False !  Reactivate Menus."));
  QVERIFY(Fncts::DrapMenu && !listeEnCours());
}

void TstEnginePasse::attenteDialogue() {
  Hote h;
  PasseMoteur p(&h, &h);
  p.ChangeReglage();
  Fncts::DrapDiagBox = true;
  p.timer()->stop();
  p.TimerTrait_Action();
  p.timer()->stop();
  p.TimerTrait_Action();
  QCOMPARE(h.traitees.size(), 0);
  QCOMPARE(p.timer()->interval(), 500);
  Fncts::DrapDiagBox = false;
  finir(p);
  QCOMPARE(h.traitees.size(), 20);
  QCOMPARE(h.sons, QStringList({"Bop"}));
}

// A report's box holds the interface once the list's spell has ended (the
// drop run's report): a preview asked meanwhile starts no pass under it, and
// "Traiter" finds nothing to stop and starts nothing. Once the box has closed
// the preview runs with its spell and wheel, and ends without the
// internal-check box.
void TstEnginePasse::apercuSousUnDialogue() {
  Hote h;
  PasseMoteur p(&h, &h);
  {
    const OccupationDiscrete boite;
    p.ChangeReglage();
    QVERIFY(!p.enCours() && p.apercuEnAttente());
    p.ActButtTraiter();
    QCOMPARE(bips(), 1);
    QVERIFY(!p.enCours() && !Fncts::ArretUrg && h.sons.isEmpty());
    // The waiting preview looks again for a free interface, and starts nothing.
    QList<QTimer*> attentes;
    for (QTimer* m : p.findChildren<QTimer*>())
      if (m != p.timer() && m->isActive()) attentes << m;
    QCOMPARE(attentes.size(), 1);
    QSignalSpy regards(attentes.first(), &QTimer::timeout);
    QVERIFY(regards.wait(TestSupport::kAttenteMs));
    QVERIFY(!p.enCours());
  }
  QTRY_VERIFY_WITH_TIMEOUT(!p.apercuEnAttente(), TestSupport::kAttenteMs);
  finir(p);
  QTRY_VERIFY_WITH_TIMEOUT(!p.enCours(), TestSupport::kAttenteMs);
  QCOMPARE(h.traitees.size(), 20);
  QVERIFY(!p.passeTraitement());
  QCOMPARE(h.journal.count("enable"), 2);  // its spell, begun and ended
  QVERIFY(internes().isEmpty());          // its wheel was there at its end
  QVERIFY(Fncts::DrapMenu && !h.roue && !listeEnCours());
}

// A preview asked while the list's drop run runs waits for the run's end.
void TstEnginePasse::apercuPendantAjout() {
  Hote h;
  PasseMoteur p(&h, &h);
  h.occuper();
  h.roue = true;
  Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
  p.ChangeReglage();
  QVERIFY(!p.enCours() && p.apercuEnAttente());
  QVERIFY(h.traitees.isEmpty());
  // The run ends: idle, wheel hidden; then the preview.
  Occupation::instance().setEnCours(Occupation::Travail::Liste, false);
  h.liberer();
  h.roue = false;
  p.dropTermine();
  QVERIFY(p.enCours() && h.roue && h.session);
  finir(p);
  QCOMPARE(h.traitees.size(), 20);
  QVERIFY(internes().isEmpty());
}

void TstEnginePasse::eltsEnAttente() {
  Hote h;
  h.attente = 3;
  int fins = 0;
  PasseMoteur p(&h, &h);
  connect(&p, &PasseMoteur::passeTerminee, [&] { ++fins; });
  h.occuper();       // the entry path has already begun the spell
  p.ChangeReglage();
  QVERIFY(!h.roue);  // ... and the pass does not touch it again
  h.roue = true;
  finir(p);
  QCOMPARE(fins, 1);
  QVERIFY(h.journal.contains("drop"));
  QVERIFY(!Fncts::DrapMenu);
  QVERIFY(listeEnCours() && h.roue);
  QVERIFY(internes().isEmpty());
}

void TstEnginePasse::pasDeReentree() {
  Hote h;
  PasseMoteur* pp = nullptr;
  int demandes = 0;
  h.pendant = [&](int r) {
    if (r == 2 && demandes++ == 0) pp->ChangeReglage();
  };
  PasseMoteur p(&h, &h);
  pp = &p;
  p.ChangeReglage();
  p.timer()->stop();
  p.TimerTrait_Action();
  QVERIFY(internes().isEmpty());
  QCOMPARE(h.traitees.mid(0, 4), QList<int>({0, 1, 2, 3}));
  finir(p);
  // The first pass ran to its end, then the queued preview ran afresh.
  QCOMPARE(h.traitees.size(), 40);
  QCOMPARE(h.traitees.mid(20, 3), QList<int>({0, 1, 2}));
  QVERIFY(internes().isEmpty());
  QCOMPARE(h.sons, QStringList({"Bop", "Bop"}));
}

void TstEnginePasse::fenetreRafraich_data() {
  QTest::addColumn<bool>("traitement");
  QTest::addColumn<QSet<int>>("problemes");
  QTest::addColumn<bool>("arret");
  QTest::addColumn<bool>("montree");
  QTest::newRow("preview, success") << false << QSet<int>{} << false << true;
  QTest::newRow("processing, success") << true << QSet<int>{} << false << true;
  QTest::newRow("processing, problems") << true << QSet<int>{4} << false << true;
  QTest::newRow("preview, stopped") << false << QSet<int>{} << true << false;
  QTest::newRow("processing, stopped") << true << QSet<int>{} << true << false;
}

// With the refresh option on, a pass that was not stopped shows the refresh
// window after its outcome and ends (reset, idle, sort, hand-over) only once
// the window has closed; a stopped pass never shows it.
void TstEnginePasse::fenetreRafraich() {
  QFETCH(bool, traitement);
  QFETCH(QSet<int>, problemes);
  QFETCH(bool, arret);
  QFETCH(bool, montree);
  Hote h;
  h.majIc = true;
  h.problemes = problemes;
  h.resReg = 2;  // reset after processing
  h.delList = 0;
  h.attente = 1;
  int fins = 0;
  PasseMoteur p(&h, &h);
  connect(&p, &PasseMoteur::passeTerminee, [&] { ++fins; });
  if (traitement) p.ActButtTraiter();
  else p.ChangeReglage();
  if (arret) {
    p.timer()->stop();
    p.TimerTrait_Action();
    p.ActButtTraiter();
  }
  finir(p);
  QCOMPARE(h.journal.contains("rafraich"), montree);
  if (!montree) {
    QCOMPARE(fins, 1);
    QVERIFY(!h.suiteRafraich);
    return;
  }
  // The window is up: the pass is still on, the interface busy.
  QCOMPARE(fins, 0);
  QVERIFY(p.enCours());
  QVERIFY(!Fncts::DrapMenu);
  const QString fin = h.journal.last();
  QCOMPARE(fin, QString("rafraich"));
  QCOMPARE(h.sons.contains("Bop"), problemes.isEmpty());
  std::exchange(h.suiteRafraich, {})();
  QCOMPARE(fins, 1);
  QVERIFY(!p.enCours());
  const qsizetype i = h.journal.indexOf("rafraich");
  QCOMPARE(h.journal.mid(i + 1).contains("tri"), true);
  QCOMPARE(h.journal.mid(i + 1).filter("resetReglages").size(), traitement && problemes.isEmpty() ? 1 : 0);
  QVERIFY(h.journal.mid(i + 1).contains("drop"));  // the queued elements follow
}

QTEST_MAIN(TstEnginePasse)
#include "tst_engine_passe.moc"
