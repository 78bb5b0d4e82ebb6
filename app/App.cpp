/*
 * Implements the single application object. It routes the menu bar's signals to registered
 * commands and keeps the name-keyed registries of windows, modal openers and tool windows. It
 * recomputes the menu entry states from the shared busy state. Documents handed over by the system
 * are gathered into one batch by a 10 ms single-shot timer that each arrival restarts, and the
 * batch then goes to OpenDocsReceiver or is kept in PendingOpenDocs. instance() builds the object
 * and then connects the menu bar, and quit requests from the menu and from Fncts::DemanderQuitter
 * both end in quitter().
 */
#include "app/App.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QUrl>

#include "app/AppHelpers.h"
#include "app/MenuBar1.h"
#include "app/OutilFenetre.h"
#include "app/MenuState.h"
#include "app/TabExtDef.h"
#include "app/UpdateCheck.h"
#include "platform/KeyState.h"
#include "platform/Sound.h"
#include "platform/UrlOpener.h"
#include "texts/Localisation.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/FracTexte.h"
#include "util/ItemPaths.h"
#include "util/Occupation.h"
#include "util/SortieProgramme.h"
#include "util/Sounds.h"
#include "util/TextHelpers.h"
#include "util/VerifTexte.h"
#include "widgets/Dialogs.h"
#include "widgets/SessionTravail.h"
#include "widgets/WindowHelpers.h"

// Copyright and authors only: the About window follows it with its own
// localised "all rights reserved".
const QString App::LongVersion = QStringLiteral("© 2024 The Brindlemorrow authors");
const QString App::BuildDate = QStringLiteral("2024-02-25\u00A010:52\u00A0CET");

namespace {
// Created by the first instance() call and cleared only by resetInstance(); exists() reads it
// without creating it.
App* gApp = nullptr;

// The command entries, in the order the program first registered them; the
// registered tool windows' entries follow.
const char* const kCommandes[] = {
    "AppleApropos",        "AideAide",           "AppleVMaJ",            "FichierAddFich",    "FichierStop",
    "FichierTraiter",      "FichierAddDoss",     "ApplePrefs",           "AppleDon",          "FichierCopiDoss",
    "FichierCopiFile",     "FichierEffFich",     "FichierEffDoss",       "FichierAliasDoss",  "FichierAliasFich",
    "FichierS_LinkDoss",   "FichierS_LinkFich",  "FichierAliasSelElts",  "FichierCopiSelElts", "FichierEffSelElts",
    "FichierS_LinkSelElts", "FichierVisiblFile", "FichierVisiblDoss",    "WinProgMenu",       "FichierInvVisSelElts",
    "WinTteFenPplan",
};

void bip() { Fncts::BeepNbT(1); }

// Internal checks: the plain developer box, then the caller goes on.
void erreurInterne(const QString& text) { Fncts::MsgBoxDev(text); }

void ouvrirUrl(const QUrl& url) { platform::openUrl(url); }

}  // namespace

// Every lookup in these registries is by name, so a second registration under the same name
// replaces the first.
struct App::Private {
  QHash<QString, WindowAccess> windows;
  // setModalWindow and setModalOpener both store here in the same opener shape, so montrerModale
  // never needs to know which kind it calls.
  QHash<QString, OuvertureModale> modals;
  ChoixDate choixDate;
  CommandesMenu commandes;
  // At most one entry per tool name: enregistrerOutil removes an older one before appending.
  QList<OutilFenetre> outils;
  // From the first document gathered until the receiver takes it over.
  std::optional<SessionTravail> collecte;
  QTimer timerOpenDoc;   // 10 ms after the last opened document, the batch goes
  QStringList eltsDrop;  // the batch being collected
};

App::App(QObject* parent) : QObject(parent), d(new Private) {
  setObjectName("App");
  d->timerOpenDoc.setParent(this);
  d->timerOpenDoc.setObjectName(QStringLiteral("TimerOpenDoc"));
  // The application's commands are registered before instance() connects the menu bar, so any
  // entry the bar sends already has its handler.
  enregistrerCommandes();
  d->timerOpenDoc.setSingleShot(true);
  // Every arriving document restarts the timer, so the batch leaves 10 ms after the last one:
  // three documents 3 ms apart go out together about 16 ms after the first.
  d->timerOpenDoc.setInterval(10);
  // The menu entries follow every change of the busy state, after the windows.
  connect(&Occupation::instance(), &Occupation::etatChange, this, [this] { MajEtatCommandes(); });
  connect(&d->timerOpenDoc, &QTimer::timeout, this, [this] {
    // The list is emptied before the receiver runs, so a document arriving during that call starts
    // a new batch instead of joining the one being handed over.
    const QStringList lot = std::exchange(d->eltsDrop, {});
    if (OpenDocsReceiver) {
      OpenDocsReceiver(lot);
      return;
    }
    // Nobody takes the batch yet: keep it and free the interface.
    PendingOpenDocs += lot;
    d->collecte.reset();
  });
  // Name and version are set only when a QCoreApplication already exists.
  if (QCoreApplication* core = QCoreApplication::instance()) {
    core->setApplicationName(ProductName);
    core->setApplicationVersion(ShortVersion);
  }
}

App* App::instance() {
  if (!gApp) {
    gApp = new App;
    gApp->suivreMenu();
  }
  return gApp;
}

bool App::exists() { return gApp != nullptr; }

void App::resetInstance() {
  delete gApp;
  gApp = nullptr;
  // The busy state is reset too, so the next instance starts with a free interface.
  Occupation::instance().reinitialiser();
}

App::~App() {
  // An empty hook, so no later quit request reaches this deleted object.
  Fncts::setDemandeQuitter({});
  // A gathering cut short frees the interface while the menu is still ours.
  d->collecte.reset();
  delete d;
}

std::optional<SessionTravail> App::prendreCollecte() {
  std::optional<SessionTravail> s;
  // The moved-from optional is still engaged, hence the reset: a second call returns nothing.
  if (d->collecte) s.emplace(std::move(*d->collecte));
  d->collecte.reset();
  return s;
}

// The menu bar is ours for the run (deleted with us); its clicks, shortcuts
// and openings come back as its signals.
void App::suivreMenu() {
  MenuBar1* barre = MenuBar1::instance();
  barre->setParent(this);
  connect(barre, &MenuBar1::ouvertureMenu, this, &App::Event_MenuBarSelected);
  connect(barre, &MenuBar1::commandeDemandee, this, [this](const QString& entree) { RunMenuHandler(entree); });
  // Shortcuts fire without the menu being opened, so the enabled states are recomputed before the
  // entry runs; a click follows an opening that already did this.
  connect(barre, &MenuBar1::raccourciDemande, this, [this](const QString& entree) {
    MajEtatCommandes();
    RunMenuHandler(entree);
  });
  connect(barre, &MenuBar1::quitterDemande, this, &App::quitter);
  Fncts::setDemandeQuitter([this] { quitter(); });
}

void App::quitter() {
  // Preference order: the main window's closing protocol, then closing WinMain, then closing every
  // window inside a quit scope.
  if (DemandeFermeture) {
    DemandeFermeture();
  } else if (QWidget* w = fenetre(QStringLiteral("WinMain"))) {
    w->close();
  } else {
    const SortieProgramme::Portee quitte;  // these closes are the quit's own
    QApplication::closeAllWindows();
  }
}

// ---------------------------------------------------------------- events

void App::Event_Opening() {
  Fncts::DefAppEncod = QStringConverter::Utf8;
  Fncts::AlocaleProg.reset();
}

void App::Event_DocumentOpened(const QString& path) {
  if (!Fncts::AinitProg) return;
  const auto dropRunning = [this] { return DropWorkerRunning && DropWorkerRunning(); };
  const QString err = QStringLiteral("Error ! Please contact the authors.\n");
  // This item starts a new batch: the gathering session begins and the main window is signalled.
  // The three checks expect no timer, no drop worker and an empty list; a failure beeps and shows
  // the developer box, but the item is still taken.
  if (Fncts::DrapMenu) {
    d->collecte.emplace(std::nullopt);
    emit documentsEnCollecte();
    if (d->timerOpenDoc.isActive()) {
      bip();
      erreurInterne(err + "App.OpenDocument, TimerOpenDoc should be Off = 0 !");
    }
    if (dropRunning()) {
      bip();
      erreurInterne(err + "App.OpenDocument, ThreadDropElts is already running and DrapMenu is True !");
    }
    if (!d->eltsDrop.isEmpty()) {
      bip();
      erreurInterne(err + "App.OpenDocument, EltsDrop.LastRowIndex should be -1 !");
    }
  } else {
    // Otherwise the item is accepted only while the timer runs, that is, while an earlier item's
    // batch is still being gathered.
    if (!d->timerOpenDoc.isActive()) {
      bip();  // busy: the item is refused
      return;
    }
    d->timerOpenDoc.stop();
    // With the drop worker running, this item is not added; only the report is shown before the
    // timer restarts.
    if (dropRunning()) {
      bip();
      erreurInterne(err +
                    "App.OpenDocument, ThreadDropElts is already running and TimerOpenDoc.Mode = "
                    "Timer.ModeSingle and DrapMenu is True !");
      bip();
      // Re-arm so the batch already collected is still handed over.
      d->timerOpenDoc.start();
      return;
    }
  }
  // Fetched again by name, links not followed.
  d->eltsDrop.append(Fncts::GetItemMoT_f(path, false));
  // Restarting here is what moves the hand-over to 10 ms after this item.
  d->timerOpenDoc.start();
}

namespace {
// The busy state as the menu rule reads it; a tool window's job counts only
// while its window is open.
MenuInputs entreesMenu(const QList<OutilFenetre>& outils) {
  using T = Occupation::Travail;
  const Occupation& o = Occupation::instance();
  MenuInputs in;
  in.drapMenu = o.libre();
  in.drapDiagBox = Fncts::DrapDiagBox;
  in.traitEnCours = o.enCours(T::Liste);
  for (const OutilFenetre& outil : outils) {
    const bool ouvert = o.fenetreOuverte(outil.travail);
    // A tool counts as busy for the menu only when its window is open, it allows the menu during
    // its job and that job is running.
    in.outils.append({outil.entreeMenu, ouvert, ouvert && outil.menuPendantTravail && o.enCours(outil.travail)});
  }
  return in;
}
}  // namespace

// An entry is enabled only when the menu rule allows it and its command is available; names
// without a QAction are skipped.
void App::MajEtatCommandes() {
  const QHash<QString, bool> etat = MenuState::calcul(entreesMenu(d->outils));
  for (auto it = etat.cbegin(); it != etat.cend(); ++it)
    if (QAction* a = MenuAction(it.key())) a->setEnabled(it.value() && CommandAvailable(it.key()));
}

void App::Event_MenuBarSelected() {
  MajEtatCommandes();
  // Check marks are only touched when the menu rule says the Window menu can be used.
  if (MenuState::fenetreUtilisable(entreesMenu(d->outils))) CheckWinMenu();
}

void App::CheckWinMenu() {
  if (!Fncts::AinitProg) return;
  QWidget* winMain = fenetre("WinMain");
  QWidget* front = FenetrFront.data();
  QString nom;
  if (front) {
    const Occupation& o = Occupation::instance();
    // Finds which open tool window is in front; when none is, the main window is brought forward
    // unless already in front, and it takes the check mark.
    for (const OutilFenetre& outil : d->outils)
      if (o.fenetreOuverte(outil.travail) && front == fenetre(QString::fromLatin1(outil.nom)))
        nom = QString::fromLatin1(outil.nom);
  }
  if (nom.isEmpty()) {
    if (winMain && front != winMain) {
      winMain->show();
      winMain->raise();
      winMain->activateWindow();
    }
    nom = "WinMain";
  }
  // WinProgMenu is checked exactly when the main window was chosen, and each tool entry exactly
  // when its tool's name was.
  if (QAction* a = MenuAction(QStringLiteral("WinProgMenu"))) a->setChecked(nom == u"WinMain");
  for (const OutilFenetre& outil : d->outils)
    if (QAction* a = MenuAction(QString::fromLatin1(outil.entreeMenu))) a->setChecked(nom == QLatin1String(outil.nom));
}

// ---------------------------------------------------------------- menu commands

CommandesMenu& App::commandesMenu() { return d->commandes; }

bool App::RunMenuHandler(const QString& entryName) {
  // True for any command entry name, even when its action is missing or disabled and nothing runs;
  // false only for names outside HandlerNames().
  if (!HandlerNames().contains(entryName)) return false;
  if (QAction* a = MenuAction(entryName); a && a->isEnabled()) d->commandes.executer(entryName);
  return true;
}

QStringList App::HandlerNames() {
  QStringList out;
  for (const char* n : kCommandes) out << QString::fromLatin1(n);
  // Static: tool entries are added only when an instance already exists, and this never creates
  // one.
  if (gApp)
    for (const OutilFenetre& outil : gApp->d->outils) out << QString::fromLatin1(outil.entreeMenu);
  return out;
}

QAction* App::MenuAction(const QString& entryName) const { return MenuBar1::instance()->action(entryName); }

bool App::CommandAvailable(const QString& e) const { return d->commandes.disponible(e); }

namespace {
// Accepts null, so callers may pass a window that does not exist.
void montrerDevant(QWidget* w) {
  if (!w) return;
  w->show();
  w->raise();
  w->activateWindow();
}
}  // namespace

// The application's own entries: help, donation, preferences, About and the
// Window menu. The windows register theirs.
void App::enregistrerCommandes() {
  // Each entry gets a handler and, where given, an availability check that CommandAvailable reads;
  // About and Preferences stay unavailable until their modal windows are registered.
  CommandesMenu& c = d->commandes;
  c.enregistrer(QStringLiteral("ApplePrefs"), [this] {
    // With Shift and Alt held, the preferences folder is opened instead, or a beep sounds when it
    // does not exist.
    if (platform::shiftKeyDown() && platform::altKeyDown()) {
      if (Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true))
        ouvrirUrl(QUrl::fromLocalFile(Fncts::GetItemMoT_f(Fncts::DossierPref, true)));
      else
        bip();
      return;
    }
    montrerModale(QStringLiteral("WinPrefs"));
  }, [this] { return aModale(QStringLiteral("WinPrefs")); });
  c.enregistrer(QStringLiteral("AppleApropos"), [this] { montrerModale(QStringLiteral("WinInfos")); },
                [this] { return aModale(QStringLiteral("WinInfos")); });
  c.enregistrer(QStringLiteral("AideAide"), [this] {
    // Four placeholders: product, About item, build description, build date.
    const QString message = Fncts::FracRemplir(
        Localisation::Txt_AideNonDispo(),
        {ProductName, Localisation::Menu_AppleApropos(), Fncts::TypeCompil(), BuildDate});
    const Fncts::Reponse reponse =
        Fncts::MyDialogBox(message, QString(), Localisation::Btn_LireAbout(), Localisation::Btn_Fermer(),
                           Localisation::Btn_FAQ(), Fncts::DlgInfo, nullptr, true);
    if (reponse == Fncts::Reponse::Action) montrerModale(QStringLiteral("WinInfos"));
    else if (reponse == Fncts::Reponse::Alterne) ouvrirUrl(Fncts::AdressePageFAQ());
  });
  c.enregistrer(QStringLiteral("AppleDon"), [this] {
    // Marked before the page opens; depuisApp carries it into the saved preferences.
    reglages_.DejaDonne = true;
    ouvrirUrl(Fncts::AdressePageDon());
  });
  const auto avecWinMain = [this] { return fenetre(QStringLiteral("WinMain")) != nullptr; };
  c.enregistrer(QStringLiteral("WinProgMenu"), [this] {
    // Asked with create=true, so the window may be created here; it is only brought forward when
    // visible, and the main window is raised after it so that it ends in front.
    QWidget* ic = fenetre(QStringLiteral("WinIcDoss"), true);
    if (ic && ic->isVisible()) montrerDevant(ic);
    montrerDevant(fenetre(QStringLiteral("WinMain")));
  }, avecWinMain);
  c.enregistrer(QStringLiteral("WinTteFenPplan"), [this] { Fncts::TteFenPplan(FenetrFront.data()); }, avecWinMain);
}

const QList<OutilFenetre>& App::outils() const { return d->outils; }

void App::enregistrerOutil(const OutilFenetre& outil) {
  const QString nom = QString::fromLatin1(outil.nom);
  setWindowAccess(nom, outil.fenetre);
  d->outils.removeIf([&](const OutilFenetre& o) { return nom == QLatin1String(o.nom); });
  d->outils.append(outil);
  MenuBar1::instance()->ajouterOutil(QString::fromLatin1(outil.entreeMenu), outil.titre(QString()));
  // The entry shows its window, creating it on demand, and stays available only while an access is
  // registered under that name.
  d->commandes.enregistrer(QString::fromLatin1(outil.entreeMenu), [this, nom] { montrerDevant(fenetre(nom, true)); },
                           [this, nom] { return d->windows.contains(nom); });
}

// ---------------------------------------------------------------- shared operations

QStringList App::RetDefTabExt(int column) {
  // A column TabExtDef::colonne does not know shows the developer box and returns an empty list.
  if (auto col = TabExtDef::colonne(column)) return *col;
  erreurInterne(QStringLiteral("Error ! Please contact the authors.\nRetDefTabExt, which Tab: Ext, Type or Creat ?"));
  return {};
}

bool App::VerifTexte(const QString& text, const QString& kind) {
  const auto k = VerifTexte::kindFromName(kind);
  if (k == VerifTexte::Kind::Unknown) {
    erreurInterne(QStringLiteral("Error !\nPlease contact the authors.\nVerifTexte\nWhich text to verify ? : ") + kind);
    return false;
  }
  return VerifTexte::valide(text, k);
}

QStringList& App::ModifNbEltsTab(QStringList& tab, int noDerEltF, int noDerEltR) {
  QString err;
  AppHelpers::ModifNbEltsTab(tab, noDerEltF, noDerEltR, &err);
  // The helper reports an equal-index call through err; the box shows it and the list is returned
  // as the helper left it.
  if (!err.isEmpty()) erreurInterne(err);
  return tab;
}

int App::DefVolSon(int volume, bool apply) {
  const int v = AppHelpers::DefVolSon(volume, apply);
  // The stored value is what gets applied: DefVolSon(150, true) stores, applies and returns 80.
  if (apply) platform::Sound::setCommonVolume(v);  // Bip, Bop, Whit and Zoum share it
  return v;
}

QString App::RetDefDoss(const QString& item) const { return reglages_.dossierDepart(item); }

// ---------------------------------------------------------------- hooks

void App::setWindowAccess(const QString& name, WindowAccess access) {
  // An empty access removes the name, so fenetre() falls back to searching the top-level widgets.
  if (access) d->windows.insert(name, std::move(access));
  else d->windows.remove(name);
}

QWidget* App::fenetre(const QString& name, bool create) const {
  // A registered access wins and receives create; without one, create has no effect and the first
  // top-level widget with that objectName is returned.
  if (auto it = d->windows.constFind(name); it != d->windows.cend() && it.value()) return it.value()(create);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name) return w;
  return nullptr;
}

void App::setModalWindow(const QString& name, std::function<void()> showModal) {
  if (!showModal) {
    d->modals.remove(name);
    return;
  }
  // The stored opener runs the blocking call and then apres, so apres runs only once the window
  // has closed.
  d->modals.insert(name, [f = std::move(showModal)](std::function<void()> apres) {
    f();
    if (apres) apres();
  });
}

void App::setModalOpener(const QString& name, OuvertureModale ouvrir) {
  if (ouvrir) d->modals.insert(name, std::move(ouvrir));
  else d->modals.remove(name);
}

bool App::aModale(const QString& name) const { return d->modals.contains(name); }

void App::montrerModale(const QString& name, std::function<void()> apres) {
  // An unregistered name runs apres at once, as if the window had opened and closed.
  if (auto f = d->modals.value(name)) f(std::move(apres));
  else if (apres) apres();
}

void App::setChoixDate(ChoixDate choix) { d->choixDate = std::move(choix); }

bool App::aChoixDate() const { return bool(d->choixDate); }

std::optional<QDateTime> App::choisirDate(const QDateTime& initiale, bool fermeClic, const QPoint& position) {
  // Without a chooser, the result is the same as a cancel.
  if (!d->choixDate) return std::nullopt;
  return d->choixDate(initiale, fermeClic, position);
}
