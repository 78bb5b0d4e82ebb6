// Menu bar, menu state, busy state across windows, menu commands and the
// gate in front of keyboard shortcuts.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QtTest>

#include "FakeWindows.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/MenuEntries.h"
#include "app/MenuState.h"
#include "demarrage/Demarrage.h"
#include "platform/Seams.h"
#include "tests/support/TestSupport.h"
#include "tools/TableOutils.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

namespace {
// The 29 menu names that have a handler, in menu order, without separators and without the
// platform's Quit and Edit entries. actives() reports enabled commands in this order, so the
// expected lists in the menu-state rows must follow it too.
const QStringList kCommandes = {
    "FichierAddFich",    "FichierAddDoss",      "FichierTraiter",       "FichierStop",
    "FichierCopiSelElts", "FichierEffSelElts",  "FichierAliasSelElts",  "FichierS_LinkSelElts",
    "FichierInvVisSelElts", "FichierCopiFile",  "FichierCopiDoss",      "FichierEffFich",
    "FichierEffDoss",    "FichierAliasFich",    "FichierAliasDoss",     "FichierS_LinkFich",
    "FichierS_LinkDoss", "FichierVisiblFile",   "FichierVisiblDoss",    "ApplePrefs",
    "WinTteFenPplan",    "WinProgMenu",         "WinClDossMenu",        "WinAlDossMenu",
    "WinBtmodMenu",      "AideAide",            "AppleApropos",         "AppleDon",
    "AppleVMaJ"};
// The list is taken by value, so the caller's list is untouched. Every occurrence of each name is
// removed. For example, sauf(kCommandes, {"FichierStop"}) leaves the other 28 names in their
// order.
QStringList sauf(QStringList l, const QStringList& moins) {
  for (const QString& m : moins) l.removeAll(m);
  return l;
}
}  // namespace

// Each test gets a fresh App, a fake main window with its own bar, and tool windows made only when
// first asked for. Counters record what the menu commands reached.
class TstAppMenu : public QObject {
  Q_OBJECT

  FakeWinMain* main_ = nullptr;
  // QPointer turns null when a window is destroyed elsewhere, so cleanup can delete whatever is
  // still alive without a double delete.
  QPointer<FakeWin> cl_, al_, bm_, ic_;
  // accesCl_ counts every call to the cleaner's access function, whether or not a window is
  // created. prefs_ and infos_ count the openings of the two modal windows.
  int accesCl_ = 0, prefs_ = 0, infos_ = 0;
  // Keyed by command name: how many times each file-element command ran. It stays empty when a
  // gate refuses the command.
  QHash<QString, int> elements_;

  App* app() { return App::instance(); }
  // MenuAction is dereferenced without a check, so n must be a known entry name.
  bool actif(const QString& n) { return app()->MenuAction(n)->isEnabled(); }
  // The enabled commands, filtered from kCommandes and kept in its order, so a QCOMPARE against
  // this list checks the set and the order together.
  QStringList actives() {
    QStringList out;
    for (const QString& n : kCommandes)
      if (actif(n)) out << n;
    return out;
  }
  // Stands in for the start-up's window access. It creates the fake, with a bar built for it, only
  // when asked to and only once. Otherwise it returns the current pointer, which may be null, so a
  // closed tool is never created behind the test's back.
  FakeWin* outil(QPointer<FakeWin>& p, const char* name, bool create) {
    if (!p && create) {
      p = new FakeWin(name);
      p->setMenuBar(MenuBar1::instance()->creerPour(p));
    }
    return p;
  }

 private slots:
  // Runs before every test and puts the program into its idle state after start-up: menu allowed,
  // start-up finished, no dialog open, no preference folder.
  void init() {
    Seams::resetAll();
    App::resetInstance();
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    Fncts::DrapDiagBox = false;
    Fncts::DossierPref.clear();
    accesCl_ = prefs_ = infos_ = 0;
    elements_.clear();
    // The main window's bar is built before the tools are registered, so that the Window entries
    // must reach a bar that already exists.
    main_ = new FakeWinMain;
    main_->setMenuBar(MenuBar1::instance()->creerPour(main_));
    // The tool windows as the start-up registers them, stood in for by fakes.
    Demarrage::enregistrerOutils(*app());
    // The access function for the cleaner window also counts each call, so busyStateToolWindows
    // can prove that a closed tool was not even asked for.
    app()->setWindowAccess("WinClDoss", [this](bool c) -> QWidget* {
      ++accesCl_;
      return outil(cl_, "WinClDoss", c);
    });
    app()->setWindowAccess("WinAlDoss", [this](bool c) -> QWidget* { return outil(al_, "WinAlDoss", c); });
    app()->setWindowAccess("WinBtmod", [this](bool c) -> QWidget* { return outil(bm_, "WinBtmod", c); });
    // The appearance window is built with named controls but gets no menu bar.
    // windowWithoutBarHasNoShortcuts and checkMark rely on that.
    app()->setWindowAccess("WinIcDoss", [this](bool c) -> QWidget* {
      if (!ic_ && c) {
        ic_ = new FakeWin("WinIcDoss");
        radioGroupe(ic_->centralWidget(), "RadGrpTaillTxt", 2, 0);
        ajouter(ic_->centralWidget(), new QWidget, "PopupTaillTxt");
        radioGroupe(ic_->centralWidget(), "RadGrpTaillicon", 2, 1);
        ajouter(ic_->centralWidget(), new QWidget, "SliderTaillicon");
        ajouter(ic_->centralWidget(), new QWidget, "RadGrpBarOutilsF");
      }
      return ic_;
    });
    // The modal windows only count their openings, so no dialog blocks a test.
    app()->setModalWindow("WinPrefs", [this] { ++prefs_; });
    app()->setModalWindow("WinInfos", [this] { ++infos_; });
    // Only the 15 file-element commands get a counting handler. The four main-window commands
    // reach FakeWinMain's own counters instead. n is captured by value, so each lambda counts its
    // own name.
    for (const QString& n : kCommandes)
      if (n.startsWith("Fichier") && n != "FichierAddFich" && n != "FichierAddDoss" && n != "FichierTraiter" &&
          n != "FichierStop")
        app()->commandesMenu().enregistrer(n, [this, n] { ++elements_[n]; });
  }

  // main_ may already be null, because one test deletes it. Deleting a null pointer does nothing.
  // The windows go before the App singleton is reset, and the flags are put back to their off
  // state for the next test.
  void cleanup() {
    delete main_;
    delete cl_;
    delete al_;
    delete bm_;
    delete ic_;
    App::resetInstance();
    Seams::resetAll();
    Fncts::DrapMenu = false;
    Fncts::AinitProg = false;
    Fncts::DrapDiagBox = false;
  }

  // ---------------------------------------------------------------- menu bar

  void entriesInOrder() {
    // The full order of the bar, with separators and the platform's Quit, Undo and Edit entries.
    const QStringList attendu = {
        "FichierAddFich", "FichierAddDoss", "UntitledSeparator1", "FichierTraiter", "FichierStop",
        "UntitledSeparator4", "FichierCopiSelElts", "FichierEffSelElts", "FichierAliasSelElts",
        "FichierS_LinkSelElts", "FichierInvVisSelElts", "UntitledSeparator3", "FichierCopiFile", "FichierCopiDoss",
        "FichierEffFich", "FichierEffDoss", "FichierAliasFich", "FichierAliasDoss", "FichierS_LinkFich",
        "FichierS_LinkDoss", "FichierVisiblFile", "FichierVisiblDoss", "UntitledSeparator2", "FichierQuitter",
        "EditUndo", "UntitledSeparator5", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll",
        "UntitledSeparator", "ApplePrefs", "WinTteFenPplan", "UntitledSeparator7", "WinProgMenu", "WinClDossMenu",
        "WinAlDossMenu", "WinBtmodMenu", "AideAide", "UntitledSeparator0", "AppleApropos", "AppleDon",
        "UntitledSeparator6", "AppleVMaJ"};
    QCOMPARE(MenuBar1::instance()->entryNames(), attendu);

    // The window's bar shows the same actions, menu by menu.
    QMenuBar* bar = main_->menuBar();
    // Exactly four top-level menus, checked by object name and by French title.
    const QList<QAction*> menus = bar->actions();
    QCOMPARE(menus.size(), 4);
    const QStringList noms = {"FichMenu", "EditMenu", "Menu_WindowMenu", "AideMenu"};
    const QStringList titres = {"Fichier", "Édition", "Fenêtre", "Aide"};
    QStringList vus;
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(menus[i]->menu()->objectName(), noms[i]);
      QCOMPARE(menus[i]->text(), titres[i]);
      // The menus' actions, concatenated, must equal entryNames. So each entry lives in one menu,
      // in order, with nothing added.
      for (QAction* a : menus[i]->menu()->actions()) vus << a->objectName();
    }
    QCOMPARE(vus, attendu);
    // The handler names are the same 29 as kCommandes: compared as sets, then only the first and
    // last positions are pinned.
    QCOMPARE(App::HandlerNames().size(), 29);
    const QStringList handlers = App::HandlerNames();
    QCOMPARE(QSet<QString>(handlers.begin(), handlers.end()), QSet<QString>(kCommandes.begin(), kCommandes.end()));
    QCOMPARE(App::HandlerNames().first(), "AppleApropos");
    QCOMPARE(App::HandlerNames().last(), "WinBtmodMenu");
    // An entry without a handler, such as the platform's copy, and an unknown name both return
    // false.
    QVERIFY(!app()->RunMenuHandler("EditCopy"));
    QVERIFY(!app()->RunMenuHandler("Inconnu"));
  }

  // The tools' entries come with their registration: in the bars built
  // before it and after it, once however often a tool is registered.
  void windowMenuFollowsRegistration() {
    const QStringList fenetre = {"WinTteFenPplan", "UntitledSeparator7", "WinProgMenu",
                                 "WinClDossMenu",  "WinAlDossMenu",      "WinBtmodMenu"};
    // Reads the Window menu of a given bar by its object name.
    const auto entrees = [](QMenuBar* bar) {
      QStringList out;
      for (QAction* a : bar->findChild<QMenu*>("Menu_WindowMenu")->actions()) out << a->objectName();
      return out;
    };
    const QStringList avant = MenuBar1::instance()->entryNames();
    // A second registration must leave the entry list unchanged: no duplicates in the list or in
    // the existing bar.
    Demarrage::enregistrerOutils(*app());
    QCOMPARE(MenuBar1::instance()->entryNames(), avant);
    QCOMPARE(entrees(main_->menuBar()), fenetre);
    // A bar built after registration gets the same Window entries.
    QMainWindow apres;
    apres.setMenuBar(MenuBar1::instance()->creerPour(&apres));
    QCOMPARE(entrees(apres.menuBar()), fenetre);
    // Tool entries are checkable, because they carry the front-window check mark (see checkMark).
    QVERIFY(app()->MenuAction("WinAlDossMenu")->isCheckable());
    QCOMPARE(App::HandlerNames().count("WinAlDossMenu"), 1);
  }

  // Shortcuts are given in PortableText form, so the test reads the same on every platform. An
  // empty string means the entry has no key.
  void captionsAndShortcuts_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("add file") << "FichierAddFich" << "Ajouter Fichier…" << "Ctrl+O";
    QTest::newRow("add folder") << "FichierAddDoss" << "Ajouter Dossier…" << "Ctrl+Shift+O";
    QTest::newRow("process") << "FichierTraiter" << "Traiter" << "Ctrl+R";
    QTest::newRow("stop") << "FichierStop" << "Arrêter" << "Ctrl+.";
    QTest::newRow("prefs") << "ApplePrefs" << "Préférences…" << "Ctrl+,";
    QTest::newRow("help") << "AideAide" << "Aide Brindlemorrow" << "Ctrl+?";
    // The platform's own entries, in French as the rest of the menus.
    QTest::newRow("quit") << "FichierQuitter" << "&Quitter" << "Ctrl+Q";
    QTest::newRow("undo") << "EditUndo" << "&Annuler" << "Ctrl+Z";
    QTest::newRow("copy file") << "FichierCopiFile" << "Copier un Fichier…" << "";
    QTest::newRow("visible file") << "FichierVisiblFile" << "Inverser drapeau Visible d'un Fichier…" << "";
    QTest::newRow("program") << "WinProgMenu" << "Brindlemorrow" << "";
    QTest::newRow("cleaner") << "WinClDossMenu" << "Nettoyer dossiers" << "";
    QTest::newRow("donate") << "AppleDon" << "Faire un don…" << "";
    QTest::newRow("select all") << "EditSelectAll" << "Tout sélectionner" << "Ctrl+A";
  }
  void captionsAndShortcuts() {
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QAction* a = app()->MenuAction(entry);
    QVERIFY(a);
    QCOMPARE(a->objectName(), entry);
    QCOMPARE(a->text(), caption);
    // PortableText avoids the native rendering of modifiers, so "Ctrl+O" matches however the
    // platform displays it.
    QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), shortcut);
    // Every listed entry, including the platform's own ones, must be visible in the menus.
    QVERIFY(a->isVisible());
  }

  // *e.shortcut tests the first character, so an entry with no key must hold an empty string, not
  // a null pointer. Only the four main-window commands of Fichier may have a key.
  void onlyFourFileShortcuts() {
    QStringList avec;
    for (const MenuEntries::Entry& e : MenuEntries::entries())
      if (QString::fromLatin1(e.menu) == "FichMenu" && *e.shortcut) avec << e.name;
    QCOMPARE(avec, (QStringList{"FichierAddFich", "FichierAddDoss", "FichierTraiter", "FichierStop"}));
  }

  // ---------------------------------------------------------------- menu state

  void menuState_data() {
    // drapMenu is Fncts::DrapMenu. diag is a dialog being open. trait is a main-list job running.
    // clOuvert and alOuvert say a tool window is open, and nettoi and alias say that tool's job is
    // running.
    QTest::addColumn<bool>("drapMenu");
    QTest::addColumn<bool>("diag");
    QTest::addColumn<bool>("trait");
    QTest::addColumn<bool>("clOuvert");
    QTest::addColumn<bool>("nettoi");
    QTest::addColumn<bool>("alOuvert");
    QTest::addColumn<bool>("alias");
    QTest::addColumn<QStringList>("enabled");
    // The commands left usable while a main-list job runs: stopping it, and the two program-window
    // items.
    const QStringList job = {"FichierStop", "WinTteFenPplan", "WinProgMenu"};
    // Idle: everything except Stop, whether the tool windows are open or not.
    QTest::newRow("idle") << true << false << false << false << false << false << false
                          << sauf(kCommandes, {"FichierStop"});
    QTest::newRow("idle, tools open") << true << false << false << true << false << true << false
                                      << sauf(kCommandes, {"FichierStop"});
    // An open dialog while idle also disables the whole Window menu.
    QTest::newRow("idle, dialog") << true << true << false << false << false << false << false
                                  << sauf(kCommandes, {"FichierStop", "WinTteFenPplan", "WinProgMenu",
                                                       "WinClDossMenu", "WinAlDossMenu", "WinBtmodMenu"});
    QTest::newRow("main job") << false << false << true << false << false << false << false << job;
    QTest::newRow("main job, alias keeper open")
        << false << false << true << false << false << true << false << (job + QStringList{"WinAlDossMenu"});
    // A dialog over a running job leaves nothing enabled, not even Stop.
    QTest::newRow("main job, dialog") << false << true << true << false << false << false << false << QStringList{};
    // A cleaning run keeps the program items and the cleaner's own entry usable.
    QTest::newRow("cleaning run") << false << false << false << true << true << false << false
                                  << QStringList{"WinTteFenPplan", "WinProgMenu", "WinClDossMenu"};
    QTest::newRow("cleaning run, dialog") << false << true << false << true << true << false << false
                                          << QStringList{};
    QTest::newRow("alias run") << false << false << false << false << false << true << true
                               << QStringList{"WinTteFenPplan", "WinProgMenu", "WinAlDossMenu"};
    // The menu is held, yet no job runs: nothing is enabled.
    QTest::newRow("held without job") << false << false << false << true << false << true << false
                                      << QStringList{};
    // A cleaning flag counts only while its window is open. Here the window is closed, so nothing
    // stays enabled.
    QTest::newRow("cleaning flag, cleaner closed") << false << false << false << false << true << false << false
                                                   << QStringList{};
  }
  // The same row is checked twice: first through the pure rule on plain inputs, then through the
  // busy object and a menu opening.
  void menuState() {
    QFETCH(bool, drapMenu);
    QFETCH(bool, diag);
    QFETCH(bool, trait);
    QFETCH(bool, clOuvert);
    QFETCH(bool, nettoi);
    QFETCH(bool, alOuvert);
    QFETCH(bool, alias);
    QFETCH(QStringList, enabled);
    // The pure rule.
    MenuInputs in{drapMenu, diag, trait,
                  {{"WinClDossMenu", clOuvert, nettoi}, {"WinAlDossMenu", alOuvert, alias}, {"WinBtmodMenu"}}};
    // calcul answers for all 29 commands. A name missing from it would read as false through
    // value().
    const auto etat = MenuState::calcul(in);
    QCOMPARE(etat.size(), 29);
    QStringList pur;
    for (const QString& n : kCommandes)
      if (etat.value(n)) pur << n;
    QCOMPARE(pur, enabled);
    // The same through the busy object, as when a menu opens.
    const Occupation::Travail nettoyage = TableOutils::parNom("WinClDoss")->travail;
    const Occupation::Travail aliasK = TableOutils::parNom("WinAlDoss")->travail;
    Occupation& o = Occupation::instance();
    o.setEnCours(nettoyage, nettoi);
    o.setEnCours(aliasK, alias);
    o.setFenetreOuverte(nettoyage, clOuvert);
    o.setFenetreOuverte(aliasK, alOuvert);
    // The global flags are set after the busy object, just before the menu is recomputed from all
    // of them.
    Fncts::DrapMenu = drapMenu;
    Fncts::DrapDiagBox = diag;
    o.setEnCours(Occupation::Travail::Liste, trait);
    // Recomputes the menu as a click on the bar does.
    app()->Event_MenuBarSelected();
    QCOMPARE(actives(), enabled);
  }

  // The batch window has never been created, yet its entry is enabled.
  void batchWindowEntryWhenIdle() {
    // Closed batch-permissions window: its entry is usable while idle.
    app()->Event_MenuBarSelected();
    QVERIFY(actif("WinBtmodMenu"));
  }

  // With no access function, no modal window and no handler, each entry stays disabled on its own,
  // while an unrelated command stays enabled.
  void missingWindowsKeepEntriesDisabled() {
    app()->setWindowAccess("WinClDoss", nullptr);
    app()->setModalWindow("WinPrefs", nullptr);
    app()->commandesMenu().retirer("FichierEffFich");
    app()->Event_MenuBarSelected();
    QVERIFY(!actif("WinClDossMenu"));
    QVERIFY(!actif("ApplePrefs"));
    QVERIFY(!actif("FichierEffFich"));
    QVERIFY(actif("FichierCopiFile"));
  }

  // A window's commands go with it: once it is destroyed, its entries are
  // disabled and running them reaches nothing.
  void commandsGoWithTheirWindow() {
    // The main window's commands are enabled while it exists.
    app()->Event_MenuBarSelected();
    QVERIFY(actif("FichierTraiter"));
    delete main_;
    main_ = nullptr;
    app()->Event_MenuBarSelected();
    for (const char* n : {"FichierAddFich", "FichierAddDoss", "FichierTraiter", "AppleVMaJ", "WinProgMenu"})
      QVERIFY2(!actif(n), n);
    // The handler is still found, so the call returns true. The return value says that a handler
    // exists, not that it did anything.
    QVERIFY(app()->RunMenuHandler("FichierTraiter"));
    QVERIFY(actif("FichierEffSelElts"));  // other owners' commands stay
  }

  // front is the window recorded as frontmost. clOuvert is whether the cleaner is recorded open.
  // coche is the single entry expected to be checked.
  void checkMark_data() {
    QTest::addColumn<QString>("front");
    QTest::addColumn<bool>("clOuvert");
    QTest::addColumn<QString>("coche");
    QTest::newRow("main in front") << "WinMain" << false << "WinProgMenu";
    QTest::newRow("cleaner in front") << "WinClDoss" << true << "WinClDossMenu";
    // The cleaner is in front but recorded closed, so the mark falls back to the program item.
    QTest::newRow("cleaner recorded, toggle off") << "WinClDoss" << false << "WinProgMenu";
    // The appearance window has no Window entry, so the program item is checked.
    QTest::newRow("appearance window") << "WinIcDoss" << false << "WinProgMenu";
    QTest::newRow("nothing") << "" << false << "WinProgMenu";
  }
  void checkMark() {
    QFETCH(QString, front);
    QFETCH(bool, clOuvert);
    QFETCH(QString, coche);
    // An empty name means no front window. Otherwise the window is fetched and created if needed.
    QWidget* f = front.isEmpty() ? nullptr : app()->fenetre(front, true);
    // The front window is set directly, without raising any real window.
    app()->FenetrFront = f;
    Occupation::instance().setFenetreOuverte(TableOutils::parNom("WinClDoss")->travail, clOuvert);
    app()->Event_MenuBarSelected();
    for (const char* n : {"WinProgMenu", "WinClDossMenu", "WinAlDossMenu", "WinBtmodMenu"})
      QCOMPARE(app()->MenuAction(n)->isChecked(), coche == QLatin1String(n));
    // When the mark falls back to the program item for another window, the main window is shown.
    if (coche == "WinProgMenu" && front != "WinMain") QVERIFY(main_->isVisible());  // brought up
  }

  // Before start-up has finished, opening the menu neither shows the main window nor sets any
  // check mark.
  void checkMarkUntouchedBeforeStartup() {
    Fncts::AinitProg = false;
    app()->Event_MenuBarSelected();
    QVERIFY(!main_->isVisible());
    for (const char* n : {"WinProgMenu", "WinClDossMenu", "WinAlDossMenu", "WinBtmodMenu"})
      QVERIFY(!app()->MenuAction(n)->isChecked());
  }

  // Changing the flag alone does not recompute the menu. The menu is recomputed when the Fichier
  // menu is about to show.
  void menuOpeningRecomputes() {
    Fncts::DrapMenu = false;
    app()->Event_MenuBarSelected();
    QVERIFY(!actif("FichierTraiter"));
    Fncts::DrapMenu = true;  // no one recomputed yet
    // The first action of the bar is Fichier, as entriesInOrder pins.
    QMenu* fich = main_->menuBar()->actions().first()->menu();
    emit fich->aboutToShow();
    QVERIFY(actif("FichierTraiter"));
  }

  // ---------------------------------------------------------------- busy state

  void busyStateToolWindows() {
    // Closed tools are neither reached nor created: each window applies the
    // busy state to its own controls.
    Occupation::instance().diffuser();
    QCOMPARE(accesCl_, 0);
    QVERIFY(!cl_ && !al_ && !bm_);
  }

  // Separators are reachable by name through MenuAction, like any entry, and carry no text.
  void separatorsHaveNoText() {
    for (const MenuEntries::Entry& e : MenuEntries::entries())
      if (e.isSeparator()) {
        QAction* a = app()->MenuAction(QString::fromLatin1(e.name));
        QVERIFY(a->isSeparator());
        QVERIFY(a->text().isEmpty());
      }
  }

  // A busy-state broadcast alone recomputes the menu from the current flag, without a menu
  // opening.
  void busyChangeRecomputesMenu() {
    Fncts::DrapMenu = true;
    Occupation::instance().diffuser();
    QVERIFY(actif("FichierTraiter"));
    Fncts::DrapMenu = false;
    Occupation::instance().diffuser();
    QVERIFY(!actif("FichierTraiter"));
  }

  // ---------------------------------------------------------------- commands and shortcuts

  void disabledCommandDoesNothing() {
    // The menu is computed busy. The handlers are found, so each call returns true, but none of
    // them acts: no main-window counter moves, no element runs, and the donation flag stays off.
    Fncts::DrapMenu = false;
    app()->Event_MenuBarSelected();
    QVERIFY(app()->RunMenuHandler("FichierTraiter"));
    QVERIFY(app()->RunMenuHandler("FichierAddFich"));
    QVERIFY(app()->RunMenuHandler("FichierCopiFile"));
    QVERIFY(app()->RunMenuHandler("AppleDon"));
    QCOMPARE(main_->traiter + main_->addFich, 0);
    QVERIFY(elements_.isEmpty());
    QVERIFY(!app()->reglages().DejaDonne);
  }

  // Each command reaches its own counter exactly once.
  void commandsForward() {
    app()->Event_MenuBarSelected();
    QVERIFY(app()->RunMenuHandler("FichierTraiter"));
    QVERIFY(app()->RunMenuHandler("FichierAddFich"));
    QVERIFY(app()->RunMenuHandler("FichierAddDoss"));
    QVERIFY(app()->RunMenuHandler("AppleVMaJ"));
    QVERIFY(app()->RunMenuHandler("FichierEffSelElts"));
    QCOMPARE(main_->traiter, 1);
    QCOMPARE(main_->addFich, 1);
    QCOMPARE(main_->addDoss, 1);
    QCOMPARE(main_->verMaJ, 1);
    QCOMPARE(elements_.value("FichierEffSelElts"), 1);
    // Stop runs the same action, only while a main-list job runs.
    Fncts::DrapMenu = false;
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    app()->Event_MenuBarSelected();
    QVERIFY(app()->RunMenuHandler("FichierStop"));
    QVERIFY(app()->RunMenuHandler("FichierTraiter"));
    QCOMPARE(main_->traiter, 2);
  }

  void shortcutGate() {
    main_->show();
    QApplication::setActiveWindow(main_);
    // Key clicks reach the shortcuts only once the window is really active.
    QVERIFY(QTest::qWaitForWindowActive(main_, TestSupport::kAttenteMs));
    // Busy: Ctrl+R and Ctrl+O do nothing, even though the menu was last computed idle.
    Fncts::DrapMenu = true;
    // The menu is computed idle, and then the program turns busy with no recompute. The shortcuts
    // must follow the current state, not this stale one.
    app()->Event_MenuBarSelected();
    Fncts::DrapMenu = false;
    Occupation::instance().setEnCours(Occupation::Travail::Liste, true);
    QTest::keyClick(main_, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(main_, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(main_->traiter, 0);
    QCOMPARE(main_->addFich, 0);
    // Ctrl+. stops the running job.
    QTest::keyClick(main_, Qt::Key_Period, Qt::ControlModifier);
    // Ctrl+. stops the job through traiter, so the count moves to 1.
    QCOMPARE(main_->traiter, 1);
    // Idle again, the menu last computed busy: the shortcut still acts.
    Occupation::instance().setEnCours(Occupation::Travail::Liste, false);
    Fncts::DrapMenu = true;
    QTest::keyClick(main_, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(main_->traiter, 2);
    QTest::keyClick(main_, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(main_->addDoss, 1);
    // With no job running, Ctrl+. is refused and the count stays at 2.
    QTest::keyClick(main_, Qt::Key_Period, Qt::ControlModifier);  // nothing to stop
    QCOMPARE(main_->traiter, 2);
  }

  // The Control of Ctrl+R is the shortcut's, not a held key that inverts the
  // settings-reset choice; the same command from the button or the menu with
  // Control held sees it.
  void shortcutModifierNotHeld() {
    main_->show();
    QApplication::setActiveWindow(main_);
    QVERIFY(QTest::qWaitForWindowActive(main_, TestSupport::kAttenteMs));
    // The key-state seam reports Control as held throughout this test.
    Seams::setKeyState(Qt::ControlModifier);
    QTest::keyClick(main_, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(main_->traiter, 1);
    // Through the shortcut, traiter does not see Control as a held key.
    QVERIFY(!main_->ctrlTraiter);
    // The seam does report Control, so the difference comes from the path taken, not from the key
    // state.
    QVERIFY(platform::controlKeyDown());
    QVERIFY(app()->RunMenuHandler("FichierTraiter"));
    QCOMPARE(main_->traiter, 2);
    // From the menu handler, the same command sees Control held.
    QVERIFY(main_->ctrlTraiter);
  }

  void otherShortcuts() {
    main_->show();
    QApplication::setActiveWindow(main_);
    QVERIFY(QTest::qWaitForWindowActive(main_, TestSupport::kAttenteMs));
    // The queued answer closes the help dialog that Ctrl+? opens.
    Seams::pushMessageAnswer("Fermer");
    QTest::keyClick(main_, Qt::Key_Question, Qt::ControlModifier);
    QCOMPARE(Seams::shownMessages().size(), 1);  // the help dialog
    QTest::keyClick(main_, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(prefs_, 1);
    // With the menu held, Ctrl+, is refused, so prefs_ stays at 1.
    Fncts::DrapMenu = false;  // preferences are refused while busy
    QTest::keyClick(main_, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(prefs_, 1);
  }

  // Ctrl+Q quits from every window with the menu bar, as a click on "Quitter"
  // does; no other entry takes that key.
  void quitKey() {
    // One spy counts quit requests, the other counts shortcut commands. Ctrl+Q must go only to the
    // first.
    QSignalSpy quitter(MenuBar1::instance(), &MenuBar1::quitterDemande);
    QSignalSpy commandes(MenuBar1::instance(), &MenuBar1::raccourciDemande);
    for (const MenuEntries::Entry& e : MenuEntries::entries())
      QVERIFY2(QKeySequence(QString::fromLatin1(e.shortcut), QKeySequence::PortableText) != QKeySequence("Ctrl+Q"),
               e.name);
    // The cleaner window gets its own bar, as a tool window does.
    FakeWin* cl = outil(cl_, "WinClDoss", true);
    for (QWidget* w : {static_cast<QWidget*>(main_), static_cast<QWidget*>(cl)}) {
      w->show();
      QApplication::setActiveWindow(w);
      QVERIFY(QTest::qWaitForWindowActive(w, TestSupport::kAttenteMs));
      // The baseline is taken per window, so each window must add exactly one quit request.
      const int avant = int(quitter.size());
      QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
      QCOMPARE(int(quitter.size()), avant + 1);
      // Hidden, so that the next window can become active.
      w->hide();
    }
    QCOMPARE(int(commandes.size()), 0);
  }

  // The appearance window has no bar, so Ctrl+R pressed there never reaches the main window's
  // Traiter.
  void windowWithoutBarHasNoShortcuts() {
    QWidget* ic = app()->fenetre("WinIcDoss", true);
    ic->show();
    QApplication::setActiveWindow(ic);
    QVERIFY(QTest::qWaitForWindowActive(ic, TestSupport::kAttenteMs));
    QTest::keyClick(ic, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(main_->traiter, 0);
  }

  void donation() {
    // The recorder catches opened URLs instead of launching a browser.
    Seams::installUrlRecorder();
    app()->Event_MenuBarSelected();
    app()->RunMenuHandler("AppleDon");
    // Choosing the donation records it in the settings and opens one https page.
    QVERIFY(app()->reglages().DejaDonne);
    QCOMPARE(Seams::openedUrls()->size(), 1);
    QVERIFY(Seams::openedUrls()->first().toString().endsWith("/site/PayPage.html?Brindlemorrow"));
    QCOMPARE(Seams::openedUrls()->first().scheme(), "https");
  }

  // answer is the button pressed. An empty answer is Escape, and kTitleBar is the window's close
  // box. infos and urls are the expected openings of the about window and of the FAQ page.
  void help_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("infos");
    QTest::addColumn<int>("urls");
    QTest::newRow("read about") << "Lire À propos" << 1 << 0;
    QTest::newRow("faq") << "FAQ" << 0 << 1;
    QTest::newRow("close") << "Fermer" << 0 << 0;
    QTest::newRow("escape") << "" << 0 << 0;
    QTest::newRow("title bar") << TestSupport::kTitleBar << 0 << 0;
  }
  void help() {
    QFETCH(QString, answer);
    QFETCH(int, infos);
    QFETCH(int, urls);
    Seams::installUrlRecorder();
    // The answer is queued before the dialog appears.
    TestSupport::answerBox(answer);
    app()->Event_MenuBarSelected();
    QVERIFY(app()->RunMenuHandler("AideAide"));
    QCOMPARE(Seams::shownMessages().size(), 1);
    const QString msg = Seams::shownMessages()[0].message;
    // Besides the fixed opening and ending, no unfilled ¿% marker may remain in the text.
    QVERIFY(msg.startsWith("L'aide n'est pas disponible pour Brindlemorrow.\nVeuillez lire “À propos de Brindlemorrow”."));
    QVERIFY(msg.endsWith(QStringLiteral(" le 2024-02-25\u00A010:52\u00A0CET.")));
    QVERIFY(!msg.contains("¿%"));
    // Three buttons, in this order.
    QCOMPARE(Seams::shownMessages()[0].buttons, (QStringList{"Lire À propos", "Fermer", "FAQ"}));
    QCOMPARE(infos_, infos);
    QCOMPARE(Seams::openedUrls()->size(), urls);
    if (urls) QVERIFY(Seams::openedUrls()->first().path().endsWith("/Vesk/PgAide/Brindlemorrow_FAQ.html"));
  }

  // keys is the modifier state seen at the click. dossier says whether the preference folder
  // exists. Only Shift and Alt together divert the click: the folder is opened as a URL if it
  // exists, and a beep is heard if it does not.
  void preferences_data() {
    QTest::addColumn<int>("keys");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<int>("prefs");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("urls");
    QTest::newRow("plain") << int(Qt::NoModifier) << true << 1 << 0 << 0;
    QTest::newRow("shift alone") << int(Qt::ShiftModifier) << true << 1 << 0 << 0;
    QTest::newRow("alt alone") << int(Qt::AltModifier) << true << 1 << 0 << 0;
    QTest::newRow("shift alt") << int(Qt::ShiftModifier | Qt::AltModifier) << true << 0 << 0 << 1;
    QTest::newRow("shift alt, folder gone") << int(Qt::ShiftModifier | Qt::AltModifier) << false << 0 << 1 << 0;
  }
  void preferences() {
    QFETCH(int, keys);
    QFETCH(bool, dossier);
    QFETCH(int, prefs);
    QFETCH(int, beeps);
    QFETCH(int, urls);
    TestSupport::TempTree t;
    // Either a real folder, or a path inside the temporary tree that is never created.
    Fncts::DossierPref = dossier ? t.makeDir("Datas") : t.path("absent");
    Seams::installUrlRecorder();
    Seams::installSoundSink();
    // The modifiers come from the seam, not from the real keyboard.
    Seams::setKeyState(Qt::KeyboardModifiers(keys));
    app()->Event_MenuBarSelected();
    QVERIFY(app()->RunMenuHandler("ApplePrefs"));
    QCOMPARE(prefs_, prefs);
    QCOMPARE(Seams::soundSink()->beeps, beeps);
    QCOMPARE(Seams::openedUrls()->size(), urls);
  }

  void windowMenu() {
    app()->Event_MenuBarSelected();
    // The program item: WinIcDoss hidden stays hidden, the main window comes up.
    QVERIFY(app()->RunMenuHandler("WinProgMenu"));
    QVERIFY(main_->isVisible());
    QVERIFY(ic_ && !ic_->isVisible());
    // A tool item shows its window once; the second choice reuses it.
    QVERIFY(app()->RunMenuHandler("WinClDossMenu"));
    // The first choice creates and shows the cleaner. The second must reuse the same object, which
    // the QPointer comparison checks.
    QPointer<FakeWin> premier = cl_;
    QVERIFY(premier && premier->isVisible());
    QVERIFY(app()->RunMenuHandler("WinClDossMenu"));
    QCOMPARE(cl_.data(), premier.data());
    // The all-windows item has a handler and returns true.
    QVERIFY(app()->RunMenuHandler("WinTteFenPplan"));
  }
};

// The test's own main, with the application object Qt Test needs for widgets and shortcuts.
QTEST_MAIN(TstAppMenu)
#include "tst_appmenu.moc"
