// The batch-permissions window: its form, its frame and close cases, the path
// label in this window, choosing the item (links replaced by their targets),
// the owner, group and bits, the account lists from fixed lists, and the run
// step through the window on real temporary trees as an unprivileged user and
// through the shell-runner seam.
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QUrl>

#include "app/App.h"
#include "demarrage/Demarrage.h"
#include "tools/TableOutils.h"
#include "app/MenuBar1.h"
#include "mainwindow/WinMain.h"
#include "platform/NameCodec.h"
#include "platform/PermItem.h"
#include "platform/Seams.h"
#include "tests/support/ItemBits.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/PiloteBtmod.h"
#include "tools/WinBtmod.h"
#include "tools/WinClDoss.h"
#include "tools/btmod/ListesComptes.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/PathLabelState.h"
#include "util/SortieProgramme.h"
#include "widgets/BoutonSegment.h"

using namespace PiloteBtmod;
using TestSupport::TempTree;
using TestSupport::ctl;
using TestSupport::modeOf;

namespace {

QString moi() { return platform::userName(::getuid()); }
QString monGroupe() { return platform::groupName(::getgid()); }

// The fixed account lists of the tests: the user running them among others.
Seams::SystemAccounts comptesFixes() {
  Seams::SystemAccounts c;
  c.users = {{"zoe", 1001}, {"daemon", 1}, {"_svc", 200}, {"root", 0}, {"adam", 1000}, {"-x", 1002},
             {moi(), qint64(::getuid())}, {"adam", 1000}};
  c.groups = {{"_grp", 500}, {"staff", 50}, {monGroupe(), qint64(::getgid())}, {"root", 0}, {"adm", 4}};
  return c;
}

QStringList rangees(const QComboBox* menu) {
  QStringList r;
  for (int i = 0; i < menu->count(); ++i) r << menu->itemText(i);
  return r;
}

QMimeData* urls(const QStringList& chemins) {
  auto* m = new QMimeData;
  QList<QUrl> u;
  for (const QString& c : chemins) u << QUrl::fromLocalFile(c);
  m->setUrls(u);
  return m;
}

}  // namespace

class TstWinBtmod : public QObject {
  Q_OBJECT

  int quitDemandes_ = 0;

  static QString libelle(WinBtmod* w) { return ctl<QLabel>(*w, "StTextDossRozArova")->text(); }
  static void deposer(WinBtmod* w, QMimeData* donnees) {
    auto* g = ctl<QGroupBox>(*w, "GroupBoxRozArova");
    const QPoint p(10, 10);
    QDragEnterEvent entree(p, Qt::CopyAction | Qt::MoveAction, donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g, &entree);
    QDropEvent depot(QPointF(p), Qt::CopyAction | Qt::MoveAction, donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g, &depot);
    delete donnees;
  }

 private slots:
  void init() {
    TestSupport::resetToStartedIdle();
    Fncts::AinitProg = false;
    App* app = App::instance();
    app->DrapOkQuit = false;
    app->reglages().CadresOutils[QStringLiteral("WinBtmod")] = {0, 0, 0, 0};
    quitDemandes_ = 0;
    app->DemandeQuitter = [this] { ++quitDemandes_; };
    Seams::setAccountSource(comptesFixes);
    Seams::installUrlRecorder();
  }
  void cleanup() {
    delete WinBtmod::instance(false);
    App::instance()->DemandeQuitter = {};
    Seams::resetAll();
    Fncts::ArretUrg = false;
    Occupation::instance().reinitialiser();
    Fncts::DrapMenu = true;
  }

  // ---- Form --------------------------------------------------------------------------

  void form_data() {
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<bool>("dansGroupe");
    QTest::addColumn<QRect>("cadre");
    QTest::addColumn<QString>("texte");
    auto row = [](const char* n, const char* k, bool g, QRect r, const char* t) {
      QTest::newRow(n) << QString(n) << QString(k) << g << r << QString::fromUtf8(t);
    };
    row("LabBlockUI", "QLabel", false, {0, 0, 16, 16}, " ");
    row("LabBlockUI1", "QLabel", false, {0, 0, 16, 16}, " ");
    row("GroupBoxRozArova", "QGroupBox", false, {20, 14, 384, 103}, "Dossier contenant les alias");
    row("PushButtBmDoss", "QPushButton", true, {238, 82, 152, 20}, "Choisir dossier…");
    row("StTextDossRozArova", "QLabel", true, {34, 39, 361, 40}, "…");
    row("PushButtBmFich", "QPushButton", true, {74, 82, 152, 20}, "Choisir fichier…");
    row("CanvDrag", "QWidget", false, {20, 380, 20, 20}, "");
    row("PushButtTrait", "QPushButton", false, {284, 380, 120, 20}, "Traiter");
    row("CanvFocus", "QWidget", false, {408, 0, 16, 20}, "");
    row("ProgWheelNett", "RoueProgression", false, {261, 382, 16, 16}, "");
    row("CheckBoxSsRep", "QCheckBox", false, {20, 271, 384, 20}, "Appliquer aux éléments inclus");
    row("PopMenuUser", "QComboBox", false, {20, 152, 120, 20}, "");
    row("PopMenuGroup", "QComboBox", false, {152, 152, 120, 20}, "");
    row("LabelUser", "QLabel", false, {20, 129, 120, 20}, "Possesseur :");
    row("LabelGroup", "QLabel", false, {152, 129, 120, 20}, "Groupe :");
    row("LabelTous", "QLabel", false, {284, 129, 120, 20}, "Tous :");
    row("ChBoxRd_0", "QCheckBox", false, {32, 199, 30, 20}, "");
    row("LabelUR", "QLabel", false, {32, 180, 30, 20}, " R");
    row("ChBoxWr_0", "QCheckBox", false, {68, 199, 30, 20}, "");
    row("LabelUW", "QLabel", false, {68, 180, 30, 20}, " W");
    row("ChBoxXc_0", "QCheckBox", false, {104, 199, 30, 20}, "");
    row("LabelUX", "QLabel", false, {104, 180, 30, 20}, " X");
    row("ChBoxRd_1", "QCheckBox", false, {164, 199, 30, 20}, "");
    row("LabelGR", "QLabel", false, {164, 180, 30, 20}, " R");
    row("ChBoxWr_1", "QCheckBox", false, {200, 199, 30, 20}, "");
    row("LabelGW", "QLabel", false, {200, 180, 30, 20}, " W");
    row("ChBoxXc_1", "QCheckBox", false, {236, 199, 30, 20}, "");
    row("LabelGX", "QLabel", false, {236, 180, 30, 20}, " X");
    row("ChBoxRd_2", "QCheckBox", false, {296, 199, 30, 20}, "");
    row("LabelTR", "QLabel", false, {296, 180, 30, 20}, " R");
    row("ChBoxWr_2", "QCheckBox", false, {332, 199, 30, 20}, "");
    row("LabelTW", "QLabel", false, {332, 180, 30, 20}, " W");
    row("ChBoxXc_2", "QCheckBox", false, {368, 199, 30, 20}, "");
    row("LabelTX", "QLabel", false, {368, 180, 30, 20}, " X");
    row("CheckBoxEffACL", "QCheckBox", false, {20, 335, 174, 20}, "Effacer les ACLs (10.5+)");
    row("CheckBoxEffXattrs", "QCheckBox", false, {230, 335, 174, 20}, "Effacer les xattrs");
    row("CheckBoxDeVerr", "QCheckBox", false, {20, 303, 384, 20}, "Déverrouiller");
    row("PushButtPasUGrwx", "QPushButton", false, {20, 231, 384, 20},
        "Ne pas modifier Possesseur, Groupe et Permissions");
    row("CheckBoxPressPap", "QCheckBox", false, {88, 380, 160, 20}, "Presse-papiers");
  }
  void form() {
    QFETCH(QString, nom);
    QFETCH(QString, classe);
    QFETCH(bool, dansGroupe);
    QFETCH(QRect, cadre);
    QFETCH(QString, texte);
    WinBtmod* w = ouvrir();
    const QList<QWidget*> trouves = w->findChildren<QWidget*>(nom);
    QCOMPARE(trouves.size(), 1);
    QWidget* c = trouves.first();
    QVERIFY(c->inherits(qPrintable(classe)));
    auto* groupe = ctl<QGroupBox>(*w, "GroupBoxRozArova");
    QCOMPARE(c->parentWidget() == groupe, dansGroupe);
    const QWidget* contenu = groupe->parentWidget();
    QCOMPARE(QRect(c->mapTo(contenu, QPoint(0, 0)), c->size()), cadre);
    const QVariant t = c->property(qobject_cast<QGroupBox*>(c) ? "title" : "text");
    if (t.isValid()) QCOMPARE(t.toString(), texte);
  }

  void formWindow() {
    WinBtmod* w = ouvrir();
    QCOMPARE(w->windowTitle(), QString("RozArova"));
    QVERIFY(w->findChild<QMenuBar*>("MenuBar1"));
    QCOMPARE(w->centralWidget()->size(), QSize(424, 420));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w, TestSupport::kAttenteMs));
    // Not resizable: the window's size is fixed, the close box its only button.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // The hidden ones and their states.
    QVERIFY(!ctl<QWidget>(*w, "CanvDrag")->isVisible());
    QVERIFY(!ctl<QWidget>(*w, "ProgWheelNett")->isVisible());
    QVERIFY(!ctl<QWidget>(*w, "LabBlockUI")->isVisible() && !ctl<QWidget>(*w, "LabBlockUI1")->isVisible());
    QCOMPARE(ctl<QCheckBox>(*w, "CheckBoxPressPap")->toolTip(),
             QString("Copier les commandes Shell dans le presse-papiers au lieu de les exécuter"));
    QVERIFY(ctl<QGroupBox>(*w, "GroupBoxRozArova")->acceptDrops());
    for (QPushButton* b : w->findChildren<QPushButton*>()) QVERIFY(!b->isDefault() && !b->autoDefault());
    // Keyboard focus in the order of the form.
    const QStringList attendu{"PushButtBmDoss", "StTextDossRozArova", "PushButtBmFich", "PushButtTrait",
                              "CanvFocus",      "CheckBoxSsRep",      "PopMenuUser",    "PopMenuGroup",
                              "ChBoxRd_0",      "ChBoxWr_0",          "ChBoxXc_0",      "ChBoxRd_1",
                              "ChBoxWr_1",      "ChBoxXc_1",          "ChBoxRd_2",      "ChBoxWr_2",
                              "ChBoxXc_2",      "CheckBoxEffACL",     "CheckBoxEffXattrs", "CheckBoxDeVerr",
                              "PushButtPasUGrwx", "CheckBoxPressPap"};
    QStringList ordre;
    QWidget* debut = ctl<QWidget>(*w, "PushButtBmDoss");
    QWidget* c = debut;
    do {
      if (attendu.contains(c->objectName())) ordre << c->objectName();
      c = c->nextInFocusChain();
    } while (c != debut);
    QCOMPARE(ordre, attendu);
  }

  // ---- Frame and close -------------------------------------------------------------------

  void cadre_data() {
    QTest::addColumn<QList<int>>("stocke");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QList<int>>("garde");
    const QRect e = QGuiApplication::screens().first()->geometry();
    QTest::newRow("default zeros") << QList<int>{0, 0, 0, 0} << QPoint(20, 60) << QList<int>{20, 60, 0, 0};
    QTest::newRow("missing key") << QList<int>{-1, -1, 0, 0} << QPoint(20, 60) << QList<int>{20, 60, 0, 0};
    QTest::newRow("top 19") << QList<int>{100, 19, 424, 420} << QPoint(20, 60) << QList<int>{20, 60, 424, 420};
    QTest::newRow("top 20") << QList<int>{100, 20, 424, 420} << QPoint(100, 20) << QList<int>{100, 20, 424, 420};
    QTest::newRow("right edge on the screen's")
        << QList<int>{e.width() - 424, 300, 424, 420} << QPoint(e.width() - 424, 300)
        << QList<int>{e.width() - 424, 300, 424, 420};
    QTest::newRow("one pixel past") << QList<int>{e.width() - 423, 300, 424, 420} << QPoint(20, 60)
                                    << QList<int>{20, 60, 424, 420};
    QTest::newRow("500 x 500 that fits") << QList<int>{200, 100, 500, 500} << QPoint(200, 100)
                                         << QList<int>{200, 100, 500, 500};
    QTest::newRow("below the minimum") << QList<int>{200, 100, 63, 420} << QPoint(20, 60)
                                       << QList<int>{20, 60, 63, 420};
  }
  void cadre() {
    QFETCH(QList<int>, stocke);
    QFETCH(QPoint, place);
    QFETCH(QList<int>, garde);
    auto& f = App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")];
    f = {qint16(stocke[0]), qint16(stocke[1]), qint16(stocke[2]), qint16(stocke[3])};
    WinBtmod* w = ouvrir();
    QCOMPARE(w->geometry().topLeft(), place);
    QCOMPARE(w->centralWidget()->size(), QSize(424, 420));  // never the stored size
    QCOMPARE((QList<int>{f[0], f[1], f[2], f[3]}), garde);
    // The next close saves the window's own frame: its client area, menu bar included.
    const QSize taille = w->size();
    w->close();
    QCOMPARE((QList<int>{f[0], f[1], f[2], f[3]}), (QList<int>{place.x(), place.y(), taille.width(), taille.height()}));
  }

  void fermetureLibre() {
    Occupation& o = Occupation::instance();
    App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")] = {300, 200, 424, 420};
    WinBtmod* w = ouvrir();
    QVERIFY(o.fenetreOuverte(Occupation::travailOutil<WinBtmod>()));  // the open marker
    w->show();
    w->setGeometry(QRect(QPoint(310, 220), w->size()));
    TempTree t;
    choisir(w, t.makeDir("d"), true);
    QPointer<WinBtmod> ancienne = w;
    const QSize taille = w->size();
    QVERIFY(w->close());
    QVERIFY(!o.fenetreOuverte(Occupation::travailOutil<WinBtmod>()));
    const auto& f = App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")];
    QCOMPARE((QList<int>{f[0], f[1], f[2], f[3]}), (QList<int>{310, 220, taille.width(), taille.height()}));
    QCOMPARE(WinBtmod::instance(false), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!ancienne, TestSupport::kAttenteMs);
    // Opened again: a new instance, starting afresh at the same place.
    WinBtmod* w2 = ouvrir();
    QCOMPARE(w2->eltPerm(), QString());
    QCOMPARE(libelle(w2), QString("…"));
    QCOMPARE(etats(w2), QString("........."));
    QCOMPARE(ctl<QComboBox>(*w2, "PopMenuUser")->currentIndex(), 0);
    QCOMPARE(w2->geometry().topLeft(), QPoint(310, 220));
    QVERIFY(o.fenetreOuverte(Occupation::travailOutil<WinBtmod>()));
  }

  void fermetureOccupee() {
    WinBtmod* w = ouvrir();
    w->show();
    Occupation& o = Occupation::instance();
    Fncts::DrapMenu = false;
    o.setFenetreOuverte(Occupation::travailOutil<WinClDoss>(), true);
    o.setEnCours(Occupation::travailOutil<WinClDoss>(), true);
    App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")] = {1, 2, 3, 4};
    QVERIFY(!w->close());
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(w->isVisible());
    QCOMPARE(WinBtmod::instance(false), w);
    QVERIFY(o.fenetreOuverte(Occupation::travailOutil<WinBtmod>()));
    const auto& f = App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")];
    QCOMPARE((QList<int>{f[0], f[1], f[2], f[3]}), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(quitDemandes_, 0);
  }

  // The quit path says it is quitting; the program's own closes are not.
  void quitter_data() {
    QTest::addColumn<bool>("evenementQuit");  // the application's quit event, else the quit command's closing
    QTest::addColumn<bool>("quitAccepte");
    // (An accepted quit event would end the test's event loops: the quit command's closing stands for it.)
    QTest::newRow("quit event, not accepted") << true << false;
    QTest::newRow("quit command, not accepted") << false << false;
    QTest::newRow("quit command, accepted") << false << true;
  }
  void quitter() {
    QFETCH(bool, evenementQuit);
    QFETCH(bool, quitAccepte);
    WinBtmod* w = ouvrir();
    w->show();
    QPointer<WinBtmod> p = w;
    App::instance()->DrapOkQuit = quitAccepte;
    App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")] = {1, 2, 3, 4};
    if (evenementQuit) {
      QEvent quit(QEvent::Quit);  // as QCoreApplication::quit sends it
      QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
      QVERIFY(!quit.isAccepted());  // refused: the application goes on
    } else {
      const SortieProgramme::Portee quitte;
      w->close();
    }
    QVERIFY(!SortieProgramme::enCours());
    const auto& f = App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")];
    QCOMPARE((QList<int>{f[0], f[1], f[2], f[3]}), (QList<int>{1, 2, 3, 4}));  // never saved while quitting
    if (quitAccepte) {
      QCOMPARE(quitDemandes_, 0);
      QCOMPARE(WinBtmod::instance(false), nullptr);
      QVERIFY(!Occupation::instance().fenetreOuverte(Occupation::travailOutil<WinBtmod>()));
      QTRY_VERIFY_WITH_TIMEOUT(!p, TestSupport::kAttenteMs);
    } else {
      // The main window's quit protocol is asked to start; the window stays.
      QCOMPARE(quitDemandes_, 1);
      QVERIFY(p && p->isVisible());
      QVERIFY(Occupation::instance().fenetreOuverte(Occupation::travailOutil<WinBtmod>()));
    }
    QCOMPARE(Seams::soundSink()->beeps, 0);
  }

  void fermetureMinimisee() {
    App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")] = {300, 200, 0, 0};
    WinBtmod* w = ouvrir();
    const QSize taille = w->size();
    w->showMinimized();
    QVERIFY(w->close());
    const auto& f = App::instance()->reglages().CadresOutils[QStringLiteral("WinBtmod")];
    QCOMPARE(f[2], qint16(taille.width()));
    QCOMPARE(f[3], qint16(taille.height()));
  }

  void echapEtActivation() {
    WinBtmod* w = ouvrir();
    Occupation& o = Occupation::instance();
    // No job: nothing, the key is handled all the same; Tab is not.
    QVERIFY(w->Event_KeyDown(Qt::Key_Escape));
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(!w->Event_KeyDown(Qt::Key_Tab));
    QVERIFY(w->Event_KeyDown(Qt::Key_A));
    // A pass of the main list: one stop request, one "Zoum".
    o.setEnCours(Occupation::Travail::Liste, true);
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);
    QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Zoum"});
    // A cleaning run counts only while the cleaner is open.
    Fncts::ArretUrg = false;
    o.setEnCours(Occupation::Travail::Liste, false);
    o.setEnCours(Occupation::travailOutil<WinClDoss>(), true);
    QVERIFY(w->Event_KeyDown(Qt::Key_Escape));
    QVERIFY(!Fncts::ArretUrg);
    o.setFenetreOuverte(Occupation::travailOutil<WinClDoss>(), true);
    w->Event_KeyDown(Qt::Key_Escape);
    QVERIFY(Fncts::ArretUrg);

    // Activation: the window in front; the Window menu marks it (the tool
    // windows registered as the start-up does).
    Demarrage::enregistrerOutils(*App::instance());
    Fncts::AinitProg = true;
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, TestSupport::kAttenteMs));
    QCOMPARE(App::instance()->FenetrFront.data(), w);
    App::instance()->CheckWinMenu();
    QVERIFY(App::instance()->MenuAction("WinBtmodMenu")->isChecked());
  }

  // Through the main window, as the start-up registers the window: its toggle
  // shows and closes it and follows it; the quit closes it and counts it open.
  void avecLaFenetrePrincipale() {
    App* app = App::instance();
    auto* m = new WinMain;
    m->setMenuBar(MenuBar1::instance()->creerPour(m));
    Demarrage::enregistrerFenetres(*app, *m);
    bool compteeOuverte = false;
    int quitte = 0;
    m->crochets.PrefsSauver = [&](const QList<const OutilFenetre*>& ouverts) {
      compteeOuverte = ouverts.contains(TableOutils::parNom("WinBtmod"));
    };
    m->crochets.Quitter = [&] { ++quitte; };
    m->show();
    Occupation::instance().diffuser();
    auto* bascule = ctl<BoutonSegment>(*m, "SegButtWinBtmod");
    QVERIFY(bascule->isVisible() && bascule->isEnabled());
    QTest::mouseClick(bascule, Qt::LeftButton);
    WinBtmod* w = WinBtmod::instance(false);
    QVERIFY(w && w->isVisible());
    QVERIFY(w->close());  // its close box: the toggle goes off
    QVERIFY(!bascule->segmentSelectionne());
    app->MajEtatCommandes();
    QVERIFY(app->MenuAction("WinBtmodMenu")->isEnabled());
    app->RunMenuHandler("WinBtmodMenu");  // the Window menu: the toggle goes on
    w = WinBtmod::instance(false);
    QVERIFY(w && w->isVisible());
    QVERIFY(bascule->segmentSelectionne());
    QTest::mouseClick(bascule, Qt::LeftButton);  // the toggle off closes it
    QCOMPARE(WinBtmod::instance(false), nullptr);
    // Busy: the toggle and the menu entry are off (the window cannot be opened).
    Fncts::DrapMenu = false;
    Occupation::instance().diffuser();
    QVERIFY(!bascule->isEnabled());
    QVERIFY(!app->MenuAction("WinBtmodMenu")->isEnabled());
    Fncts::DrapMenu = true;
    Occupation::instance().diffuser();
    // Quit from the menu with the window open: closed by the main window's
    // protocol (frame saved), counted as open in the preferences.
    QTest::mouseClick(bascule, Qt::LeftButton);
    QVERIFY(WinBtmod::instance(false));
    const QSize taille = WinBtmod::instance(false)->size();
    WinBtmod::instance(false)->setGeometry(QRect(QPoint(333, 222), taille));
    Fncts::AinitProg = true;
    MenuBar1::instance()->action("FichierQuitter")->trigger();
    QCOMPARE(WinBtmod::instance(false), nullptr);
    QVERIFY(compteeOuverte);
    const auto& f = app->reglages().CadresOutils[QStringLiteral("WinBtmod")];
    QCOMPARE((QList<int>{f[0], f[1], f[2], f[3]}), (QList<int>{333, 222, taille.width(), taille.height()}));
    QTRY_COMPARE_WITH_TIMEOUT(quitte, 1, TestSupport::kAttenteMs);
    delete m;
    for (const char* n : {"WinMain", "WinIcDoss", "WinBtmod"}) app->setWindowAccess(n, {});
    app->OpenDocsReceiver = {};
    app->DropWorkerRunning = {};
    app->DrapOkQuit = false;
  }

  // ---- Path label ----------------------------------------------------------------------------

  void libelleChemin() {
    WinBtmod* w = ouvrir();
    auto* l = ctl<QLabel>(*w, "StTextDossRozArova");
    QCOMPARE(l->font().pointSize(), 12);
    QCOMPARE(WinBtmod::etatLibelle().tailleBase(), 12);
    const QFontMetricsF m12(l->font(), l);
    // The usable width is 356: the widest run of "a" that fits stays on one line.
    QString juste;
    while (m12.horizontalAdvance(juste + 'a') <= 356) juste += 'a';
    w->StTextEcrire(juste);
    QCOMPARE(l->text(), juste);
    // About 400 pixels: two lines at 12 points here (one in the alias keeper's wider label).
    QString quatreCents;
    while (m12.horizontalAdvance(quatreCents + 'b') <= 400) quatreCents += 'b';
    w->StTextEcrire(quatreCents);
    QCOMPARE(l->text().count('\n'), 1);
    QCOMPARE(l->font().pointSize(), 12);
    QCOMPARE(QString(l->text()).remove('\n'), quatreCents);
    // Wider than twice 356: 9 points, every line within 356, nothing cut.
    const QString long_ = "/home/" + QString(300, 'c') + "/it's & <b>x</b>/";
    w->StTextEcrire(long_);
    QCOMPARE(l->font().pointSize(), 9);
    QCOMPARE(QString(l->text()).remove('\n'), long_);
    QFont f9 = l->font();
    const QFontMetricsF m9(f9, l);
    for (const QString& ligne : l->text().split('\n')) QVERIFY(m9.horizontalAdvance(ligne) <= 356);
    // A resize lays the last text out again; a short text goes back to 12 points.
    w->resize(w->size());
    QCOMPARE(QString(l->text()).remove('\n'), long_);
    w->StTextEcrire(QStringLiteral("/a&b/"));
    QCOMPARE(l->text(), QString("/a&b/"));
    QCOMPARE(l->font().pointSize(), 12);
    // The memory outlives the window: a new one shows "…" at opening.
    w->close();
    QCOMPARE(WinBtmod::etatLibelle().texte(), QString("/a&b/"));
    QCOMPARE(libelle(ouvrir()), QString("…"));
  }

  // ---- Choosing the item ------------------------------------------------------------------

  void choixParBoutons() {
    TempTree t;
    const QString d = t.makeDir("dossier");
    const QString f = t.makeFile("dossier/fichier.txt", "x");
    WinBtmod* w = ouvrir();
    auto* ssRep = ctl<QCheckBox>(*w, "CheckBoxSsRep");
    auto* deVerr = ctl<QCheckBox>(*w, "CheckBoxDeVerr");
    QVERIFY(!ssRep->isEnabled() && !deVerr->isEnabled());
    choisir(w, d, true);
    QCOMPARE(Seams::shownFileDialogs().last().kind, QString("folder"));
    QCOMPARE(Seams::shownFileDialogs().last().title, QString("Sélectionner un dossier :"));
    QCOMPARE(w->eltPerm(), d);
    QVERIFY(w->dpEltPermDoss());
    QCOMPARE(QString(libelle(w)).remove('\n'), d + "/");
    QVERIFY(ssRep->isEnabled() && !deVerr->isEnabled());
    ssRep->setChecked(true);
    deVerr->setChecked(true);
    QVERIFY(deVerr->isEnabled());
    // A file after a folder: both options off, their ticks kept; the dialog
    // starts in the folder chosen before.
    choisir(w, f, false);
    QCOMPARE(Seams::shownFileDialogs().last().kind, QString("open"));
    QCOMPARE(Seams::shownFileDialogs().last().startFolder, d);
    QCOMPARE(w->eltPerm(), f);
    QVERIFY(!w->dpEltPermDoss());
    QVERIFY(!ssRep->isEnabled() && !deVerr->isEnabled());
    QVERIFY(ssRep->isChecked() && deVerr->isChecked());
    // After a file, the dialogs start in its folder; a cancelled one changes nothing.
    Seams::pushFileAnswer(std::nullopt);
    ctl<QPushButton>(*w, "PushButtBmDoss")->click();
    QCOMPARE(Seams::shownFileDialogs().last().startFolder, d);
    QCOMPARE(w->eltPerm(), f);
    QCOMPARE(QString(libelle(w)).remove('\n'), f);
    QCOMPARE(Seams::soundSink()->beeps, 0);
  }

  // A link chosen in any way is replaced by its target; a broken one is refused.
  void liens_data() {
    QTest::addColumn<bool>("depot");
    QTest::newRow("file dialog") << false;
    QTest::newRow("drop") << true;
  }
  void liens() {
    QFETCH(bool, depot);
    TempTree t;
    const QString cible = t.makeDir("cible");
    const QString lien = t.makeLink("lien", cible);
    const QString casse = t.makeLink("casse", t.path("nulle-part"));
    WinBtmod* w = ouvrir();
    auto donner = [&](const QString& p) {
      if (depot) deposer(w, urls({p}));
      else choisir(w, p, false);
    };
    donner(lien);
    QCOMPARE(w->eltPerm(), platform::readPermItem(cible).path);
    QVERIFY(w->dpEltPermDoss());
    QCOMPARE(QString(libelle(w)).remove('\n'), w->eltPerm() + "/");
    Seams::pushMessageAnswer("Ok");
    donner(casse);
    QCOMPARE(Seams::shownMessages().last().message,
             QString("Vous ne pouvez glisser déposer qu'un fichier ou un dossier ici."));
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QCOMPARE(w->eltPerm(), platform::readPermItem(cible).path);
  }

  void depot() {
    TempTree t;
    const QString a = t.makeFile("a.txt", "a");
    const QString b = t.makeFile("b.txt", "b");
    WinBtmod* w = ouvrir();
    auto* voile = ctl<QWidget>(*w, "CanvDrag");
    // The veil lies over the group box while a drag is over it.
    QMimeData m;
    m.setUrls({QUrl::fromLocalFile(a)});
    QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ctl<QGroupBox>(*w, "GroupBoxRozArova"), &entree);
    QVERIFY(entree.isAccepted());
    QVERIFY(voile->isVisibleTo(w));
    QCOMPARE(voile->geometry(), QRect(20, 14, 384, 103));
    QDragLeaveEvent sortie;
    QCoreApplication::sendEvent(ctl<QGroupBox>(*w, "GroupBoxRozArova"), &sortie);
    QVERIFY(!voile->isVisibleTo(w));
    QCOMPARE(voile->geometry(), QRect(20, 380, 20, 20));
    // One file: the item.
    deposer(w, urls({a}));
    QCOMPARE(w->eltPerm(), a);
    QVERIFY(!voile->isVisibleTo(w));
    // Two files, or no file at all: refused, the item kept.
    for (QMimeData* refuse : {urls({a, b}), new QMimeData}) {
      Seams::pushMessageAnswer("Ok");
      deposer(w, refuse);
      QCOMPARE(w->eltPerm(), a);
    }
    QCOMPARE(Seams::soundSink()->beeps, 2);
    QCOMPARE(Seams::shownMessages().size(), 2);
    // While busy: one beep, no message.
    Fncts::DrapMenu = false;
    deposer(w, urls({b}));
    QCOMPARE(w->eltPerm(), a);
    QCOMPARE(Seams::soundSink()->beeps, 3);
    QCOMPARE(Seams::shownMessages().size(), 2);
  }

  void majReveler() {
    TempTree t;
    const QString f = t.makeFile("d/f.txt", "x");
    WinBtmod* w = ouvrir();
    Seams::setKeyState(Qt::ShiftModifier);
    ctl<QPushButton>(*w, "PushButtBmFich")->click();  // no item: one beep, no dialog
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QVERIFY(Seams::shownFileDialogs().isEmpty());
    Seams::setKeyState(std::nullopt);
    choisir(w, f, false);
    Seams::setKeyState(Qt::ShiftModifier);
    ctl<QPushButton>(*w, "PushButtBmDoss")->click();  // shown in the file manager
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QCOMPARE(Seams::shownFileDialogs().size(), 1);
    QCOMPARE(Seams::openedUrls()->size(), 1);
    QCOMPARE(w->eltPerm(), f);
    QFile::remove(f);  // gone since: one beep
    ctl<QPushButton>(*w, "PushButtBmDoss")->click();
    QCOMPARE(Seams::soundSink()->beeps, 2);
  }

  // ---- Owner, group, bits, account lists ---------------------------------------------------

  void listesComptes() {
    WinBtmod* w = ouvrir();
    auto* u = ctl<QComboBox>(*w, "PopMenuUser");
    auto* g = ctl<QComboBox>(*w, "PopMenuGroup");
    // The same rule as the lists' own tests, through the window: keep row first.
    const Btmod::ListesComptes l = Btmod::CreerPopupM(comptesFixes());
    QCOMPARE(rangees(u), QStringList{"⦻----------"} + l.TabUsers);
    QCOMPARE(rangees(g), QStringList{"⦻----------"} + l.TabGroups);
    QCOMPARE(w->tabUsers(), l.TabUsers);
    QVERIFY(!w->tabUsers().contains("-x"));
    QCOMPARE(w->tabUsers().count("adam"), 1);
    QCOMPARE(w->tabUsers().mid(0, 2), (QStringList{"adam", "zoe"}));  // the regular logins first
    QCOMPARE(w->tabUsers().last(), QString("_svc"));
    QCOMPARE(w->tabGroups().last(), QString("_grp"));
    QCOMPARE(u->currentIndex(), 0);
    QCOMPARE(g->currentIndex(), 0);
  }

  // The lists come from a worker: an item chosen before they arrive gets its rows once they do.
  void listesApresLeChoix() {
    QSemaphore feu;
    Seams::setAccountSource([&feu] {
      feu.acquire();
      return comptesFixes();
    });
    TempTree t;
    const QString f = t.makeFile("f.txt", "x");
    WinBtmod* w = WinBtmod::instance(true);
    QVERIFY(!w->comptesCharges());
    choisir(w, f, false);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuUser")->currentIndex(), 0);
    QSignalSpy pretes(w, &WinBtmod::listesComptesPretes);
    feu.release();
    QVERIFY(pretes.wait(TestSupport::kAttenteMs));
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuUser")->currentText(), moi());
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuGroup")->currentText(), monGroupe());
  }

  void lireBits() {
    TempTree t;
    const QString f = t.makeFile("f.txt", "x");
    QVERIFY(TestSupport::setMode(f, 0754));
    // A group that the lists do not hold.
    Seams::setAccountSource([] {
      Seams::SystemAccounts c = comptesFixes();
      c.groups.removeIf([](const Seams::SystemAccounts::Group& g) { return g.name == monGroupe(); });
      return c;
    });
    WinBtmod* w = ouvrir();
    QCOMPARE(etats(w), QString("........."));  // opening: nothing changes
    choisir(w, f, false);
    QCOMPARE(etats(w), QString("++++-++--"));
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuUser")->currentText(), moi());
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuGroup")->currentIndex(), 0);
    // The reset: keep rows, boxes left; item, label and options untouched.
    ctl<QCheckBox>(*w, "CheckBoxEffACL")->setChecked(true);
    ctl<QPushButton>(*w, "PushButtPasUGrwx")->click();
    QCOMPARE(etats(w), QString("........."));
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuUser")->currentIndex(), 0);
    QCOMPARE(w->eltPerm(), f);
    QCOMPARE(QString(libelle(w)).remove('\n'), f);
    QVERIFY(ctl<QCheckBox>(*w, "CheckBoxEffACL")->isChecked());
  }

  void options() {
    TempTree t;
    WinBtmod* w = ouvrir();
    choisir(w, t.makeDir("d"), true);
    auto* ssRep = ctl<QCheckBox>(*w, "CheckBoxSsRep");
    auto* deVerr = ctl<QCheckBox>(*w, "CheckBoxDeVerr");
    ssRep->setChecked(true);
    deVerr->setChecked(true);
    ssRep->setChecked(false);
    QVERIFY(!deVerr->isEnabled() && deVerr->isChecked());
    ssRep->setChecked(true);
    QVERIFY(deVerr->isEnabled());
    // The warning each time the attributes option becomes checked, never when it is cleared.
    auto* xattrs = ctl<QCheckBox>(*w, "CheckBoxEffXattrs");
    for (int i = 0; i < 2; ++i) {
      Seams::pushMessageAnswer("Ok");
      xattrs->setChecked(true);
      QVERIFY(xattrs->isChecked());
      xattrs->setChecked(false);
    }
    QCOMPARE(Seams::shownMessages().size(), 2);
    QVERIFY(Seams::shownMessages().first().message.startsWith("ATTENTION : Le retrait des attributs étendus"));
    QCOMPARE(Seams::shownMessages().first().icon, 1);
  }

  // ---- The command list ---------------------------------------------------------------------

  void sansElement() {
    WinBtmod* w = ouvrir();
    ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(true);
    Seams::pushMessageAnswer("Ok");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    QCOMPARE(Seams::soundSink()->beeps, 1);
    QCOMPARE(Seams::shownMessages().last().message, QString("Vous n'avez sélectionné aucun dossier."));
    QCOMPARE(libelle(w), QString("…"));
    QVERIFY(!ctl<QCheckBox>(*w, "CheckBoxSsRep")->isEnabled());
    QVERIFY(ctl<QCheckBox>(*w, "CheckBoxSsRep")->isChecked());
  }

  void listeVideAnnulationPressePapiers() {
    TempTree t;
    const QString d = t.makeDir("it's");
    int lances = 0;
    Seams::setShellRunner([&](const QString&, const QStringList&) {
      ++lances;
      return Seams::ShellResult{};
    });
    WinBtmod* w = ouvrir();
    choisir(w, d, true);
    // Nothing asked: the empty-list message, no confirmation.
    ctl<QPushButton>(*w, "PushButtPasUGrwx")->click();
    Seams::pushMessageAnswer("Ok");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    QCOMPARE(Seams::shownMessages().last().message, QString("Aucune opération effectuée."));
    // Unlock without recursion: the internal message, the unlock left out.
    ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxDeVerr")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(false);
    cocher(w, "+++.....-");
    Seams::pushMessageAnswer("Annuler");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    QCOMPARE(Seams::shownMessages().at(Seams::shownMessages().size() - 2).message,
             QString("Error ! Please contact the authors.\nChgtUsrGrpPerm, UnLock items should not be True if "
                     "not apply to include items !"));
    QCOMPARE(Seams::shownMessages().last().buttons, (QStringList{"Traiter", "Annuler"}));
    QCOMPARE(lances, 0);  // cancelled: nothing runs
    // The clipboard: confirmed, copied, nothing run, no message. The owner
    // chosen is the item's own: it is not restated.
    ctl<QCheckBox>(*w, "CheckBoxPressPap")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(true);
    ctl<QComboBox>(*w, "PopMenuUser")->setCurrentText(moi());
    const int messages = Seams::shownMessages().size();
    Seams::pushMessageAnswer("Traiter");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    QCOMPARE(Seams::shownMessages().size(), messages + 1);
    const QString p = "'" + QString(d).replace("'", "'\\''") + "'";
    QCOMPARE(QGuiApplication::clipboard()->text(),
             "find " + p + " -type f -exec chmod u+w {} + && chmod -R u+rwx,o-x " + p);
    // Another owner: its line comes between them.
    ctl<QComboBox>(*w, "PopMenuUser")->setCurrentText("zoe");
    Seams::pushMessageAnswer("Traiter");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    const QString lignes = QGuiApplication::clipboard()->text();
    QVERIFY2(lignes.startsWith("find " + p + " -type f -exec chmod u+w {} + && find " + p +
                               " ! -type d -perm /6000 -exec sh -c ") &&
                 lignes.endsWith(" -exec chown -h -- zoe {} + && chmod -R u+rwx,o-x " + p),
             qPrintable(lignes));
    QCOMPARE(lances, 0);
  }

  // Scripted through the shell-runner seam: the argument lists in order, the
  // interface busy meanwhile, nothing after the first failure, its one message.
  void executionScriptee() {
    TempTree t;
    const QString f = t.makeFile("f", "x");
    QList<QStringList> appels;
    bool occupePendant = false;
    Seams::setShellRunner([&](const QString& prog, const QStringList& args) {
      appels << (QStringList{prog} + args);
      occupePendant = !Fncts::DrapMenu && Occupation::instance().enCours(Occupation::travailOutil<WinBtmod>());
      return Seams::ShellResult{prog == "chown" ? 1 : 0, prog == "chown" ? "chown: invalid user" : ""};
    });
    WinBtmod* w = ouvrir();
    choisir(w, f, false);
    ctl<QComboBox>(*w, "PopMenuUser")->setCurrentText("root");
    cocher(w, "+-.......");
    QVERIFY(!traiter(w, true));
    // By number, the group (the item's own) not restated, the item held.
    QCOMPARE(appels.size(), 1);
    QCOMPARE(appels[0].mid(0, 3), (QStringList{"chown", "--", "+0"}));
    QVERIFY(appels[0].size() == 4 && appels[0][3].startsWith("/proc/self/fd/"));
    QVERIFY(occupePendant);
    QCOMPARE(Seams::shownMessages().last().message,
             QString("Il y a eu un ou des problèmes pendant l'application des changements."));
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!Occupation::instance().enCours(Occupation::travailOutil<WinBtmod>()));
    QCOMPARE(ctl<QPushButton>(*w, "PushButtTrait")->text(), QString("Traiter"));
    // All commands succeed: no message.
    appels.clear();
    ctl<QComboBox>(*w, "PopMenuUser")->setCurrentIndex(0);
    ctl<QComboBox>(*w, "PopMenuGroup")->setCurrentIndex(0);
    const int messages = Seams::shownMessages().size();
    QVERIFY(traiter(w));
    QCOMPARE(appels.size(), 1);
    QCOMPARE(appels[0].mid(0, 3), (QStringList{"chmod", "--", "u+r-w"}));
    QCOMPARE(Seams::shownMessages().size(), messages + 1);  // the confirmation only
  }

  // "Arrêter" while the run goes: the stop is honoured between commands.
  void arretEntreCommandes() {
    TempTree t;
    const QString d = t.makeDir("d");
    QSemaphore dansChown, reprise;
    QStringList programmes;
    Seams::setShellRunner([&](const QString& prog, const QStringList&) {
      programmes << prog;
      if (prog == "chown") {
        dansChown.release();
        reprise.acquire();
      }
      return Seams::ShellResult{};
    });
    WinBtmod* w = ouvrir();
    choisir(w, d, true);
    ctl<QComboBox>(*w, "PopMenuUser")->setCurrentText("zoe");
    QSignalSpy fin(w, &WinBtmod::executionTerminee);
    Seams::pushMessageAnswer("Traiter");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    QVERIFY(dansChown.tryAcquire(1, 10000));
    auto* bouton = ctl<QPushButton>(*w, "PushButtTrait");
    QCOMPARE(bouton->text(), QString("Arrêter"));
    QVERIFY(bouton->isEnabled());
    QVERIFY(!ctl<QWidget>(*w, "PushButtBmDoss")->isEnabled());
    QVERIFY(!w->close());  // busy: refused
    bouton->click();
    QVERIFY(Fncts::ArretUrg);
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Zoum"});
    bouton->click();  // a stop is already asked: nothing more
    QCOMPARE(Seams::soundSink()->sounds, QStringList{"Zoum"});
    Seams::pushMessageAnswer("Ok");
    reprise.release();
    QVERIFY(fin.wait(TestSupport::kAttenteMs));
    QCOMPARE(fin.first().first().toBool(), false);
    QCOMPARE(programmes, QStringList{"chown"});  // the chmod after it never ran
  }

  // ---- The run on real trees, as an unprivileged user ---------------------------------------

  void executionReelle() {
    if (TestSupport::runningAsRoot()) QSKIP("needs an unprivileged user");
    TempTree t;
    const QString d = t.makeDir("arbre");
    const QString f = t.makeFile("arbre/setuid", "x");
    const QString g = t.makeFile("arbre/sous/lecture-seule", "x");
    const QString dehors = t.makeFile("dehors", "x");
    t.makeLink("arbre/vers-dehors", dehors);
    QVERIFY(TestSupport::setMode(f, 04755));
    QVERIFY(TestSupport::setMode(g, 0444));
    QVERIFY(TestSupport::setMode(dehors, 0444));
    WinBtmod* w = ouvrir();
    choisir(w, d, true);
    ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxDeVerr")->setChecked(true);
    ctl<QPushButton>(*w, "PushButtPasUGrwx")->click();
    cocher(w, "...-..-..");  // group and others: no read
    QVERIFY(traiter(w));
    QCOMPARE(modeOf(f), mode_t(04711));      // setuid kept
    QCOMPARE(modeOf(g), mode_t(0600));       // unlocked, then group and others lose read
    QCOMPARE(modeOf(dehors), mode_t(0444));  // the link was not followed
    QCOMPARE(modeOf(d), mode_t(0711));

    // A failure: chown to root is refused, and the chmod after it never runs.
    ctl<QCheckBox>(*w, "CheckBoxDeVerr")->setChecked(false);
    ctl<QComboBox>(*w, "PopMenuUser")->setCurrentText("root");
    cocher(w, "-........");
    QVERIFY(!traiter(w, true));
    QCOMPARE(Seams::shownMessages().last().message,
             QString("Il y a eu un ou des problèmes pendant l'application des changements."));
    QCOMPARE(modeOf(f), mode_t(04711));
    QCOMPARE(modeOf(d), mode_t(0711));
  }

  // What was chosen is what is changed: an item put at the chosen path after
  // the choice (a link to another item, or another item) is never changed,
  // neither by chmod nor by the program's own steps; the run fails and says
  // so, and the item moved away is left as it was too (the path the window
  // shows no longer names it).
  void echangeApresLeChoix_data() {
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<bool>("lien");
    QTest::addColumn<bool>("etapesPropres");  // unlock and access lists too
    QTest::newRow("a folder, then a link to another") << true << true << false;
    QTest::newRow("a folder, then another folder") << true << false << false;
    QTest::newRow("a file, then a link to another") << false << true << false;
    QTest::newRow("a file, then another file") << false << false << false;
    QTest::newRow("own steps: a folder, then a link") << true << true << true;
    QTest::newRow("own steps: a folder, then another") << true << false << true;
  }
  void echangeApresLeChoix() {
    QFETCH(bool, dossier);
    QFETCH(bool, lien);
    QFETCH(bool, etapesPropres);
    TempTree t;
    const auto faire = [&](const QString& nom) {
      const QString p = dossier ? t.makeDir(nom) : t.makeFile(nom, "x");
      if (dossier) QVERIFY(TestSupport::setMode(t.makeFile(nom + "/dedans", "x"), 0400));
      QVERIFY(TestSupport::setMode(p, 0700));
    };
    faire("x");
    faire("ailleurs");
    WinBtmod* w = ouvrir();
    choisir(w, t.path("x"), dossier);
    ctl<QPushButton>(*w, "PushButtPasUGrwx")->click();
    ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxDeVerr")->setChecked(etapesPropres);
    ctl<QCheckBox>(*w, "CheckBoxEffACL")->setChecked(etapesPropres);
    cocher(w, "......+++");  // o+rwx
    QVERIFY(::rename(QFile::encodeName(t.path("x")).constData(), QFile::encodeName(t.path("x.old")).constData()) == 0);
    if (lien) QVERIFY(QFile::link(t.path("ailleurs"), t.path("x")));
    else faire("x");
    QVERIFY(!traiter(w, true));
    QCOMPARE(Seams::shownMessages().last().message,
             QString("Il y a eu un ou des problèmes pendant l'application des changements."));
    for (const QString& nom : {QString("ailleurs"), QString("x.old"), lien ? QString() : QString("x")}) {
      if (nom.isEmpty()) continue;
      QCOMPARE(modeOf(t.path(nom)), mode_t(0700));
      if (dossier) QCOMPARE(modeOf(t.path(nom + "/dedans")), mode_t(0400));
    }
  }

  // "Traiter" right after the choice, nothing changed: nothing changes. The
  // owner and group shown are the item's own and are not restated (a chown,
  // even to the same owner, clears the set-user-ID and set-group-ID bits).
  void traiterSansChangement_data() {
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<int>("mode");
    QTest::newRow("set-user-ID file") << false << 04755;
    QTest::newRow("set-group-ID file") << false << 02755;
    QTest::newRow("both") << false << 06750;
    QTest::newRow("set-group-ID folder") << true << 02775;
  }
  void traiterSansChangement() {
    QFETCH(bool, dossier);
    QFETCH(int, mode);
    TempTree t;
    const QString x = dossier ? t.makeDir("x") : t.makeFile("x", "x");
    QVERIFY(TestSupport::setMode(x, mode_t(mode)));
    WinBtmod* w = ouvrir();
    choisir(w, x, dossier);
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuUser")->currentText(), moi());
    QCOMPARE(ctl<QComboBox>(*w, "PopMenuGroup")->currentText(), monGroupe());
    // The lines: the bits restated, no chown.
    ctl<QCheckBox>(*w, "CheckBoxPressPap")->setChecked(true);
    Seams::pushMessageAnswer("Traiter");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    QVERIFY2(QGuiApplication::clipboard()->text().startsWith("chmod "), qPrintable(QGuiApplication::clipboard()->text()));
    // The run.
    ctl<QCheckBox>(*w, "CheckBoxPressPap")->setChecked(false);
    QVERIFY(traiter(w));
    QCOMPARE(modeOf(x), mode_t(mode));
    QCOMPARE(platform::readPermItem(x).uid, ::getuid());
  }

  // An item whose name is not UTF-8: a drop takes that item, not the one its
  // text spelling names; the clipboard names exactly its bytes (bash's
  // $'\xHH' form), so that pasting the line changes that item alone; and the
  // run takes it.
  void nomQuiNestPasDuTexte() {
    TempTree t;
    const QString d = t.makeDir("d");
    const QByteArray brut("\xff\xfe" "nonutf");
    QVERIFY(TestSupport::makeRawFile(d, brut, "x"));
    const QString item = d + "/" + platform::decodeName(brut);
    const QString questions = t.makeFile("d/??nonutf", "y");
    const QString remplacement = t.makeFile(QString::fromUtf8("d/\xEF\xBF\xBD\xEF\xBF\xBDnonutf"), "z");
    for (const QString& p : {item, questions, remplacement}) QVERIFY(TestSupport::setMode(p, 0600));
    WinBtmod* w = ouvrir();
    // Dropped (a file manager percent-encodes its bytes) or chosen: that item.
    auto* donnees = new QMimeData;
    donnees->setUrls({QUrl::fromEncoded("file://" + platform::encodeName(item).toPercentEncoding("/"))});
    deposer(w, donnees);
    QCOMPARE(w->eltPerm(), item);
    QCOMPARE(QString(libelle(w)).remove('\n'), d + QString::fromUtf8("/\uFFFD\uFFFDnonutf"));  // shown so
    choisir(w, questions, false);
    choisir(w, item, false);
    QCOMPARE(w->eltPerm(), item);
    ctl<QPushButton>(*w, "PushButtPasUGrwx")->click();
    cocher(w, "......+..");  // o+r
    ctl<QCheckBox>(*w, "CheckBoxPressPap")->setChecked(true);
    Seams::pushMessageAnswer("Traiter");
    ctl<QPushButton>(*w, "PushButtTrait")->click();
    const QString ligne = QGuiApplication::clipboard()->text();
    QVERIFY2(ligne.contains("$'\\xff\\xfe''nonutf'"), qPrintable(ligne));
    QProcess bash;
    bash.start("/bin/bash", {"-c", ligne});
    QVERIFY(bash.waitForFinished(TestSupport::kAttenteMs));
    QVERIFY2(bash.exitCode() == 0, bash.readAll().constData());
    QCOMPARE(modeOf(item), mode_t(0604));
    QCOMPARE(modeOf(questions), mode_t(0600));
    QCOMPARE(modeOf(remplacement), mode_t(0600));
    // The run: no refusal.
    ctl<QCheckBox>(*w, "CheckBoxPressPap")->setChecked(false);
    cocher(w, "...+.....");  // g+r
    QVERIFY(traiter(w));
    QCOMPARE(modeOf(item), mode_t(0644));
    QCOMPARE(modeOf(questions), mode_t(0600));
    QCOMPARE(modeOf(remplacement), mode_t(0600));
  }

  // The steps of the program's own, over the tree through the shared walk.
  void etapesPropres() {
    if (TestSupport::runningAsRoot()) QSKIP("needs an unprivileged user");
    TempTree t;
    const QString d = t.makeDir("arbre");
    const QString f = t.makeFile("arbre/a/b/fichier", "x");
    const QString dehors = t.makeFile("dehors", "x");
    t.makeLink("arbre/a/lien", dehors);
    if (!TestSupport::setAttribute(f, "user.test") || !TestSupport::setAttribute(dehors, "user.test"))
      QSKIP("no user attributes on this file system");
    QVERIFY(TestSupport::setAttribute(d, "user.test"));
    QVERIFY(TestSupport::setMode(f, 0444));
    QVERIFY(TestSupport::setMode(dehors, 0444));
    WinBtmod* w = ouvrir();
    choisir(w, d, true);
    ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxDeVerr")->setChecked(true);
    Seams::pushMessageAnswer("Ok");  // the attributes warning
    ctl<QCheckBox>(*w, "CheckBoxEffXattrs")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxEffACL")->setChecked(true);
    ctl<QPushButton>(*w, "PushButtPasUGrwx")->click();
    QVERIFY(traiter(w));
    QCOMPARE(modeOf(f), mode_t(0644));
    QVERIFY(TestSupport::attributeNames(f).isEmpty());
    QVERIFY(TestSupport::attributeNames(d).isEmpty());
    QCOMPARE(TestSupport::attributeNames(dehors), QStringList{"user.test"});
    QCOMPARE(modeOf(dehors), mode_t(0444));
  }

  // An unreadable folder inside the tree makes the native step fail like a recursive command.
  void dossierIlisible() {
    if (TestSupport::runningAsRoot()) QSKIP("needs an unprivileged user");
    TempTree t;
    const QString d = t.makeDir("arbre");
    const QString ferme = t.makeDir("arbre/ferme");
    t.makeFile("arbre/ferme/f", "x");
    QVERIFY(TestSupport::setMode(ferme, 0));
    WinBtmod* w = ouvrir();
    choisir(w, d, true);
    ctl<QCheckBox>(*w, "CheckBoxSsRep")->setChecked(true);
    ctl<QCheckBox>(*w, "CheckBoxDeVerr")->setChecked(true);
    ctl<QPushButton>(*w, "PushButtPasUGrwx")->click();
    QVERIFY(!traiter(w, true));
    QVERIFY(TestSupport::setMode(ferme, 0755));
  }
};

QTEST_MAIN(TstWinBtmod)
#include "tst_winbtmod.moc"
