// The life the three tool windows share: one window at a time across a close
// and a quick reopening, the open marker, the frame kept as the client area,
// a window that goes while its job runs; and what each acts on: the folder
// or item picked, never another put at its path after the pick.
#include <sys/stat.h>

#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <atomic>

#include "app/App.h"
#include "platform/NameCodec.h"
#include "platform/Seams.h"
#include "platform/TestSteps.h"
#include "tests/safety/ArbreDisque.h"
#include "tests/support/LiensTest.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/PiloteBtmod.h"
#include "tools/TableOutils.h"
#include "tools/WinAlDoss.h"
#include "tools/WinBtmod.h"
#include "tools/WinClDoss.h"
#include "util/FnctsFlags.h"
#include "util/ListFile.h"
#include "util/Occupation.h"
#include "widgets/GroupeRadio.h"

using TestSupport::TempTree;
using T = Occupation::Travail;

namespace {

QMainWindow* instance(const QString& nom, bool creer) {
  if (nom == u"WinClDoss") return WinClDoss::instance(creer);
  if (nom == u"WinAlDoss") return WinAlDoss::instance(creer);
  return WinBtmod::instance(creer);
}

T travailDe(const QString& nom) { return TableOutils::parNom(nom)->travail; }

// What a tool does with the folder picked.
enum Action { Nettoyer, Memoriser, Restaurer, Permissions };
// What another program does after the pick.
enum Echange { Aucun, ParentLien, ParentDossier, Element };

const char* nomDe(int action) {
  return action == Nettoyer ? "WinClDoss" : action == Permissions ? "WinBtmod" : "WinAlDoss";
}

// Two trees holding the same names: A/P/T, the folder picked, and B/P/T,
// which another program puts in its place. B/P/T holds one more link.
struct Arbres {
  TempTree t;
  TempTree listes;  // the alias lists, outside the trees compared
  explicit Arbres(int action) {
    for (const QString cote : {"A", "B"}) {
      t.makeFile(cote + "/P/T/.DS_Store", cote.toUtf8());
      t.makeFile(cote + "/P/T/sub/.DS_Store", cote.toUtf8());
      t.makeFile(cote + "/P/T/garde.txt", cote.toUtf8());
      // A restore re-creates a link that leads elsewhere; a memorise lists one that leads inside.
      t.makeLink(cote + "/P/T/interne", action == Restaurer ? "/ancien" : "sub");
    }
    t.makeLink("B/P/T/autre", "sub");
    listes.makeFile("liste.txt", ":interne\t:sub:\r\n");
  }
  QString choisi() const { return t.path("A/P/T"); }
};

// The cleaner with ".DS_Store" ticked, the alias keeper without its ".lnk"
// check, neither asking before each item.
AppReglages& reglerOutils() {
  AppReglages& r = App::instance()->reglages();
  r.NomsAnettTxt = {"Icon\r", ".DS_Store"};
  r.NomsAnettDrp = {false, true};
  r.WinClConfSupp = false;
  r.WinAlVrifExtLnk = false;
  r.WinAlConfAlias = false;
  return r;
}

bool renommer(const QString& de, const QString& vers) {
  return ::rename(QFile::encodeName(de).constData(), QFile::encodeName(vers).constData()) == 0;
}

bool echanger(const TempTree& t, int echange) {
  switch (echange) {
    case ParentLien:
      return renommer(t.path("A/P"), t.path("A/P.orig")) && QFile::link(t.path("B/P"), t.path("A/P"));
    case ParentDossier:
      return renommer(t.path("A/P"), t.path("A/P.orig")) && renommer(t.path("B/P"), t.path("A/P"));
    case Element:
      return renommer(t.path("A/P/T"), t.path("A/P/T.orig")) && renommer(t.path("B/P/T"), t.path("A/P/T"));
    default:
      return true;
  }
}

// The whole tree: every item's kind, contents or link text, and mode.
QStringList instantane(const QString& racine) {
  const ArbreDisque::Etat e = ArbreDisque::lire(racine);
  QStringList l;
  for (auto it = e.cbegin(); it != e.cend(); ++it) {
    struct stat st {};
    ::lstat(QFile::encodeName(racine + '/' + QString::fromUtf8(it.key())).constData(), &st);
    l << QString::fromUtf8(it.key()) + ' ' + QChar(it->genre) + ' ' + QString::fromUtf8(it->donnees) + ' ' +
             QString::number(st.st_mode & 07777, 8);
  }
  return l;
}

mode_t modeDe(const QString& p) {
  struct stat st {};
  ::lstat(QFile::encodeName(p).constData(), &st);
  return st.st_mode & 07777;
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
    QTRY_VERIFY_WITH_TIMEOUT(!premiere, TestSupport::kAttenteMs);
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
    QTRY_VERIFY_WITH_TIMEOUT(!instance(nom, false), TestSupport::kAttenteMs);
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

  // What was picked is what is acted on. A/P/T is picked; another program
  // then swaps its parent for a link to B/P or for the real folder B/P, or
  // puts B/P/T in its place; the run (the cleaner with ".DS_Store" ticked, a
  // memorise, a restore from a list, o+rwx on the whole tree) is refused with
  // the window's own error and the whole tree stays as it was: neither the
  // folder picked, now elsewhere, nor the one at its path is touched. The
  // cleaner holds the folder again when its run starts: a swap just before
  // that (after the window's check) is refused there, with the run's report.
  void echangeApresLeChoix_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("echange");
    QTest::addColumn<bool>("auDepartDuRun");
    const std::pair<int, const char*> actions[] = {
        {Nettoyer, "cleaner"}, {Memoriser, "alias memorise"}, {Restaurer, "alias restore"}, {Permissions, "permissions"}};
    const std::pair<int, const char*> echanges[] = {{Aucun, "no swap"},
                                                    {ParentLien, "parent swapped for a link"},
                                                    {ParentDossier, "parent swapped for a real folder"},
                                                    {Element, "the folder replaced"}};
    for (const auto& [action, a] : actions)
      for (const auto& [echange, e] : echanges) QTest::addRow("%s, %s", a, e) << action << echange << false;
    for (const auto& [echange, e] : echanges)
      if (echange != Aucun) QTest::addRow("cleaner, %s as its run starts", e) << int(Nettoyer) << echange << true;
  }
  void echangeApresLeChoix() {
    QFETCH(int, action);
    QFETCH(int, echange);
    QFETCH(bool, auDepartDuRun);
    Arbres a(action);
    reglerOutils();
    const QString nom = nomDe(action);
    QMainWindow* w = nullptr;
    if (action == Permissions) {
      auto* b = PiloteBtmod::ouvrir();
      PiloteBtmod::choisir(b, a.choisi(), true);
      TestSupport::ctl<QPushButton>(*b, "PushButtPasUGrwx")->click();
      TestSupport::ctl<QCheckBox>(*b, "CheckBoxSsRep")->setChecked(true);
      PiloteBtmod::cocher(b, "......+++");
      w = b;
    } else {
      w = instance(nom, true);
      w->show();
      Seams::pushFileAnswer(a.choisi());
      TestSupport::ctl<QPushButton>(*w, action == Nettoyer ? "PushButtClDoss" : "PushButtAlDoss")->click();
      if (action != Nettoyer) TestSupport::ctl<GroupeRadio>(*w, "RadGrpAlias")->setSelectedIndex(action == Restaurer ? 1 : 0);
    }
    QVERIFY(Seams::shownMessages().isEmpty());
    // The whole tree once swapped.
    QStringList avant;
    std::atomic<int> prises{0};
    std::atomic<bool> echangeFait{false};
    if (auDepartDuRun) {
      // The window's check holds the folder first, the run next.
      platform::detail::setStepHook(platform::detail::Step::FolderHold, [&](const platform::detail::StepAt&) {
        if (++prises != 2) return;
        echangeFait = echanger(a.t, echange);
        avant = instantane(a.t.root());
      });
    } else {
      QVERIFY(echanger(a.t, echange));
      avant = instantane(a.t.root());
    }
    const mode_t modeB = modeDe(a.t.path("B/P/T/sub/.DS_Store"));

    const bool refus = echange != Aucun;
    const QString memo = a.listes.path("memo.txt");
    if (action == Permissions) {
      QVERIFY(PiloteBtmod::traiter(static_cast<WinBtmod*>(w), refus) != refus);
    } else {
      if (action == Restaurer) Seams::pushFileAnswer(a.listes.path("liste.txt"));
      if (action == Memoriser && !refus) Seams::pushFileAnswer(memo);
      if (refus) Seams::pushMessageAnswer("Ok");
      const T travail = travailDe(nom);
      TestSupport::ctl<QPushButton>(*w, action == Nettoyer ? "PushButtNettoyer" : "PushButtTraitAlias")->click();
      QVERIFY(QTest::qWaitFor([&] { return !Occupation::instance().enCours(travail) && Occupation::instance().libre(); },
                              TestSupport::kAttenteMs));
    }
    platform::detail::setStepHook({});
    if (auDepartDuRun) QVERIFY(echangeFait);

    // The permissions window asks before its run.
    const int question = action == Permissions ? 1 : 0;
    if (refus) {
      QCOMPARE(instantane(a.t.root()), avant);
      QVERIFY(!QFile::exists(memo));
      QCOMPARE(Seams::shownMessages().size(), question + 1);
      const QString attendu = action == Permissions ? "Il y a eu un ou des problèmes pendant l'application des changements."
                              : auDepartDuRun ? "Il y a eu un ou des problèmes pendant le nettoyage du dossier.\nVoir FAQ."
                                              : "Vous n'avez sélectionné aucun dossier.";
      QCOMPARE(Seams::shownMessages().last().message, attendu);
      if (auDepartDuRun) QCOMPARE(Seams::shownMessages().last().explanation, " \u2022 #E1\t" + a.choisi() + "/");
      return;
    }
    QVERIFY2(Seams::shownMessages().size() == question, qPrintable(Seams::shownMessages().value(question).message));
    const QString A = a.t.path("A/P/T"), B = a.t.path("B/P/T");
    switch (action) {
      case Nettoyer:
        QVERIFY(!QFile::exists(A + "/.DS_Store") && !QFile::exists(A + "/sub/.DS_Store"));
        QVERIFY(QFile::exists(A + "/garde.txt"));
        break;
      case Memoriser:
        QCOMPARE(FichierListe::decouper(TestSupport::readFile(memo)), QStringList{":interne\t:sub:"});
        break;
      case Restaurer:
        QCOMPARE(LiensTest::texteLien(A + "/interne"), QString("sub"));
        break;
      case Permissions:
        QCOMPARE(modeDe(A + "/sub/.DS_Store") & 07, mode_t(07));
        break;
    }
    // B, never picked, is as it was.
    QCOMPARE(TestSupport::readFile(B + "/.DS_Store"), QByteArray("B"));
    QCOMPARE(TestSupport::readFile(B + "/sub/.DS_Store"), QByteArray("B"));
    QCOMPARE(LiensTest::texteLien(B + "/interne"), QString(action == Restaurer ? "/ancien" : "sub"));
    QCOMPARE(modeDe(B + "/sub/.DS_Store"), modeB);
  }

  // The folder kept between openings is still the one picked. Put back by
  // the preferences at start-up, it is taken when the window first shows
  // it: another folder put at its path later is refused at the run. Picked,
  // then the window closed: another folder at its path is dropped at the
  // next opening. Nothing of either tree is touched.
  void dossierGardeEntreOuvertures_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("desPreferences");
    QTest::newRow("cleaner, from the preferences") << int(Nettoyer) << true;
    QTest::newRow("cleaner, picked before a close") << int(Nettoyer) << false;
    QTest::newRow("alias keeper, from the preferences") << int(Memoriser) << true;
    QTest::newRow("alias keeper, picked before a close") << int(Memoriser) << false;
  }
  void dossierGardeEntreOuvertures() {
    QFETCH(int, action);
    QFETCH(bool, desPreferences);
    Arbres a(action);
    AppReglages& r = reglerOutils();
    const bool nettoyeur = action == Nettoyer;
    QString& garde = nettoyeur ? r.DossAnett : r.DossTalias;
    const QString nom = nomDe(action);
    if (desPreferences) garde = a.choisi();
    instance(nom, true)->show();
    if (!desPreferences) {
      Seams::pushFileAnswer(a.choisi());
      TestSupport::ctl<QPushButton>(*instance(nom, false), nettoyeur ? "PushButtClDoss" : "PushButtAlDoss")->click();
      QVERIFY(instance(nom, false)->close());
      QTRY_VERIFY_WITH_TIMEOUT(!instance(nom, false), TestSupport::kAttenteMs);
    }
    QCOMPARE(garde, a.choisi());
    QVERIFY(echanger(a.t, ParentLien));
    const QStringList avant = instantane(a.t.root());
    QMainWindow* w = instance(nom, true);
    w->show();
    const QString libelle = TestSupport::ctl<QLabel>(*w, nettoyeur ? "StTextDossClDoss" : "StTextDossAlDoss")->text().remove('\n');
    QCOMPARE(libelle, desPreferences ? a.choisi() + "/" : QString("…"));
    Seams::pushMessageAnswer("Ok");
    TestSupport::ctl<QPushButton>(*w, nettoyeur ? "PushButtNettoyer" : "PushButtTraitAlias")->click();
    QVERIFY(Occupation::instance().libre());
    QCOMPARE(Seams::shownMessages().size(), 1);
    QCOMPARE(Seams::shownMessages().first().message, QString("Vous n'avez sélectionné aucun dossier."));
    QVERIFY(garde.isEmpty());
    QCOMPARE(instantane(a.t.root()), avant);
  }

  // A folder dropped whose name is not UTF-8 is taken by its own bytes, not
  // the folder its text spelling (with U+FFFD) names.
  void depotNomQuiNestPasDuTexte_data() {
    QTest::addColumn<int>("action");
    QTest::newRow("cleaner") << int(Nettoyer);
    QTest::newRow("alias keeper") << int(Memoriser);
  }
  void depotNomQuiNestPasDuTexte() {
    QFETCH(int, action);
    TempTree t;
    const QByteArray brut("\xff" "dossier");
    QVERIFY(::mkdir((QFile::encodeName(t.root()) + '/' + brut).constData(), 0755) == 0);
    t.makeDir(QString::fromUtf8("\xEF\xBF\xBD" "dossier"));
    const QString dossier = t.root() + '/' + platform::decodeName(brut);
    const QString nom = nomDe(action);
    QMainWindow* w = instance(nom, true);
    w->show();
    QMimeData donnees;
    donnees.setUrls({QUrl::fromEncoded("file://" + platform::encodeName(dossier).toPercentEncoding("/"))});
    auto* boite = TestSupport::ctl<QWidget>(*w, action == Nettoyer ? "GroupBoxClDoss" : "GroupBoxAlDoss");
    QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, &donnees, Qt::LeftButton, {});
    QApplication::sendEvent(boite, &entree);
    QDropEvent depot(QPointF(5, 5), Qt::CopyAction, &donnees, Qt::LeftButton, {});
    QApplication::sendEvent(boite, &depot);
    QVERIFY(Seams::shownMessages().isEmpty());
    const AppReglages& r = App::instance()->reglages();
    QCOMPARE(action == Nettoyer ? r.DossAnett : r.DossTalias, dossier);
    ArbreDisque::effacerBrut(t.root());
  }
};

QTEST_MAIN(TstFenetreOutil)
#include "tst_fenetreoutil.moc"
