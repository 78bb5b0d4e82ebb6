#include "app/App.h"

#include <QAction>
#include <QApplication>
#include <QMetaMethod>
#include <QTimer>
#include <QUrl>

#include "app/AppHelpers.h"
#include "app/MenuBar1.h"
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
#include "util/Sounds.h"
#include "util/TextHelpers.h"
#include "util/VerifTexte.h"
#include "widgets/Dialogs.h"
#include "widgets/WindowHelpers.h"

// Copyright and authors only: the About window follows it with its own
// localised "all rights reserved".
const QString App::LongVersion = QStringLiteral("© 2024 The Brindlemorrow authors");
const QString App::BuildDate = QStringLiteral("2024-02-25\u00A010:52\u00A0CET");

namespace {
App* gApp = nullptr;

using Handler = bool (App::*)();
struct Registration {
  const char* name;
  Handler handler;
};

// Registration order of the menu handlers.
const Registration kHandlers[] = {
    {"AppleApropos", &App::_AppleApropos_Action},
    {"AideAide", &App::_AideAide_Action},
    {"AppleVMaJ", &App::_AppleVMaJ_Action},
    {"FichierAddFich", &App::_FichierAddFich_Action},
    {"FichierStop", &App::_FichierStop_Action},
    {"FichierTraiter", &App::_FichierTraiter_Action},
    {"FichierAddDoss", &App::_FichierAddDoss_Action},
    {"ApplePrefs", &App::_ApplePrefs_Action},
    {"AppleDon", &App::_AppleDon_Action},
    {"FichierCopiDoss", &App::_FichierCopiDoss_Action},
    {"FichierCopiFile", &App::_FichierCopiFile_Action},
    {"FichierEffFich", &App::_FichierEffFich_Action},
    {"FichierEffDoss", &App::_FichierEffDoss_Action},
    {"FichierAliasDoss", &App::_FichierAliasDoss_Action},
    {"FichierAliasFich", &App::_FichierAliasFich_Action},
    {"FichierS_LinkDoss", &App::_FichierS_LinkDoss_Action},
    {"FichierS_LinkFich", &App::_FichierS_LinkFich_Action},
    {"FichierAliasSelElts", &App::_FichierAliasSelElts_Action},
    {"FichierCopiSelElts", &App::_FichierCopiSelElts_Action},
    {"FichierEffSelElts", &App::_FichierEffSelElts_Action},
    {"FichierS_LinkSelElts", &App::_FichierS_LinkSelElts_Action},
    {"FichierVisiblFile", &App::_FichierVisiblFile_Action},
    {"FichierVisiblDoss", &App::_FichierVisiblDoss_Action},
    {"WinProgMenu", &App::_WinProgMenu_Action},
    {"WinClDossMenu", &App::_WinClDossMenu_Action},
    {"FichierInvVisSelElts", &App::_FichierInvVisSelElts_Action},
    {"WinTteFenPplan", &App::_WinTteFenPplan_Action},
    {"WinAlDossMenu", &App::_WinAlDossMenu_Action},
    {"WinBtmodMenu", &App::_WinBtmodMenu_Action},
};

void bip() { Fncts::BeepNbT(1); }

// Internal checks: the plain developer box, then the caller goes on.
void erreurInterne(const QString& text) { Fncts::MsgBoxDev(text); }

void ouvrirUrl(const QUrl& url) { platform::openUrl(url); }

bool aMethode(QObject* o, const char* signature) {
  return o && o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

const QStringList kElementCommands = {
    "FichierCopiSelElts", "FichierEffSelElts", "FichierAliasSelElts", "FichierS_LinkSelElts",
    "FichierInvVisSelElts", "FichierCopiFile",  "FichierCopiDoss",     "FichierEffFich",
    "FichierEffDoss",      "FichierAliasFich",  "FichierAliasDoss",    "FichierS_LinkFich",
    "FichierS_LinkDoss",   "FichierVisiblFile", "FichierVisiblDoss"};
}  // namespace

struct App::Private {
  QHash<QString, WindowAccess> windows;
  QHash<QString, OuvertureModale> modals;
  ChoixDate choixDate;
  QHash<QString, std::function<void()>> elementCommands;
  QHash<QString, Handler> handlers;
  // Focus taken away by going busy, given back when idle again unless the
  // user has put it somewhere else meanwhile.
  QPointer<QWidget> focusAvant, focusApres;
  QTimer timerOpenDoc;   // 10 ms after the last opened document, the batch goes
  QStringList eltsDrop;  // the batch being collected
};

App::App(QObject* parent) : QObject(parent), d(new Private) {
  setObjectName("App");
  d->timerOpenDoc.setParent(this);
  d->timerOpenDoc.setObjectName(QStringLiteral("TimerOpenDoc"));
  for (const Registration& r : kHandlers) d->handlers.insert(QString::fromLatin1(r.name), r.handler);
  d->timerOpenDoc.setSingleShot(true);
  d->timerOpenDoc.setInterval(10);
  // The menu entries follow every change of the busy state, after the windows.
  connect(&Occupation::instance(), &Occupation::etatChange, this, [this] { MajEtatCommandes(); });
  connect(&d->timerOpenDoc, &QTimer::timeout, this, [this] {
    const QStringList lot = std::exchange(d->eltsDrop, {});
    if (OpenDocsReceiver) {
      OpenDocsReceiver(lot);
      return;
    }
    // Nobody takes the batch yet: keep it and free the interface.
    PendingOpenDocs += lot;
    Occupation::instance().setLibre(true);
    EnableMenuBoutons();
  });
  if (QCoreApplication* core = QCoreApplication::instance()) {
    core->setApplicationName(ProductName);
    core->setApplicationVersion(ShortVersion);
  }
}

App* App::instance() {
  if (!gApp) {
    gApp = new App;
    MenuBar1::instance();
  }
  return gApp;
}

bool App::exists() { return gApp != nullptr; }

void App::resetInstance() {
  delete gApp;
  gApp = nullptr;
  Occupation::instance().reinitialiser();
}

App::~App() { delete d; }

// ---------------------------------------------------------------- events

void App::Event_Opening() {
  Fncts::DefAppEncod = QStringConverter::Utf8;
  Fncts::AlocaleProg.reset();
}

void App::Event_DocumentOpened(const QString& path) {
  if (!Fncts::AinitProg) return;
  const auto dropRunning = [this] { return DropWorkerRunning && DropWorkerRunning(); };
  const QString err = QStringLiteral("Error ! Please contact the authors.\n");
  if (Fncts::DrapMenu) {
    Occupation::instance().setLibre(false);
    EnableMenuBoutons();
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
    if (!d->timerOpenDoc.isActive()) {
      bip();  // busy: the item is refused
      return;
    }
    d->timerOpenDoc.stop();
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
  d->timerOpenDoc.start();
}

namespace {
// The busy state as the menu rule reads it; a tool window's job counts only
// while its window is open.
MenuInputs entreesMenu() {
  using T = Occupation::Travail;
  const Occupation& o = Occupation::instance();
  MenuInputs in;
  in.drapMenu = o.libre();
  in.drapDiagBox = Fncts::DrapDiagBox;
  in.traitEnCours = o.enCours(T::Liste);
  in.clOuvert = o.fenetreOuverte(T::Nettoyage);
  in.alOuvert = o.fenetreOuverte(T::Alias);
  in.bmOuvert = o.fenetreOuverte(T::Permissions);
  in.nettoiEnCours = in.clOuvert && o.enCours(T::Nettoyage);
  in.aliasEnCours = in.alOuvert && o.enCours(T::Alias);
  return in;
}
}  // namespace

void App::MajEtatCommandes() {
  const QHash<QString, bool> etat = MenuState::calcul(entreesMenu());
  for (auto it = etat.cbegin(); it != etat.cend(); ++it)
    if (QAction* a = MenuAction(it.key())) a->setEnabled(it.value() && CommandAvailable(it.key()));
}

void App::Event_MenuBarSelected() {
  MajEtatCommandes();
  if (MenuState::fenetreUtilisable(entreesMenu())) CheckWinMenu();
}

void App::CheckWinMenu() {
  if (!Fncts::AinitProg) return;
  QWidget* winMain = fenetre("WinMain");
  QWidget* front = FenetrFront.data();
  QString nom;
  if (front) {
    using T = Occupation::Travail;
    const Occupation& o = Occupation::instance();
    if (o.fenetreOuverte(T::Nettoyage) && front == fenetre("WinClDoss")) nom = "WinClDoss";
    if (o.fenetreOuverte(T::Alias) && front == fenetre("WinAlDoss")) nom = "WinAlDoss";
    if (o.fenetreOuverte(T::Permissions) && front == fenetre("WinBtmod")) nom = "WinBtmod";
  }
  if (nom.isEmpty()) {
    if (winMain && front != winMain) {
      winMain->show();
      winMain->raise();
      winMain->activateWindow();
    }
    nom = "WinMain";
  }
  const std::pair<const char*, const char*> marks[] = {{"WinProgMenu", "WinMain"},
                                                       {"WinClDossMenu", "WinClDoss"},
                                                       {"WinAlDossMenu", "WinAlDoss"},
                                                       {"WinBtmodMenu", "WinBtmod"}};
  for (const auto& [entry, win] : marks)
    if (QAction* a = MenuAction(entry)) a->setChecked(nom == QLatin1String(win));
}

// ---------------------------------------------------------------- busy state

void App::EnableMenuBoutons() {
  const bool D = Fncts::DrapMenu;
  QWidget* focus = QApplication::focusWidget();
  if (!D && focus && !d->focusAvant) d->focusAvant = focus;

  // Every window enables its own controls, then the menu follows.
  Occupation::instance().diffuser();

  if (!D) {
    if (d->focusAvant) d->focusApres = QApplication::focusWidget();
  } else if (QWidget* f = d->focusAvant.data()) {
    QWidget* maintenant = QApplication::focusWidget();
    if (f->isEnabled() && f->isVisible() && f != maintenant && maintenant == d->focusApres.data())
      f->setFocus(Qt::OtherFocusReason);
    d->focusAvant = nullptr;
    d->focusApres = nullptr;
  } else {
    d->focusApres = nullptr;
  }
}

// ---------------------------------------------------------------- menu commands

bool App::RunMenuHandler(const QString& entryName) {
  const auto it = d->handlers.constFind(entryName);
  if (it == d->handlers.cend()) return false;
  (this->*(it.value()))();
  return true;
}

QStringList App::HandlerNames() {
  QStringList out;
  for (const Registration& r : kHandlers) out << QString::fromLatin1(r.name);
  return out;
}

QAction* App::MenuAction(const QString& entryName) const { return MenuBar1::instance()->action(entryName); }

bool App::CommandAvailable(const QString& e) const {
  QWidget* m = fenetre("WinMain");
  if (e == u"FichierAddFich") return aMethode(m, "ActButtAddFich(QString)");
  if (e == u"FichierAddDoss") return aMethode(m, "ActButtAddDoss(QString)");
  if (e == u"FichierTraiter" || e == u"FichierStop") return aMethode(m, "ActButtTraiter()");
  if (e == u"AppleVMaJ") return aMethode(m, "LancerVerMaJ()");
  if (e == u"ApplePrefs") return d->modals.contains("WinPrefs");
  if (e == u"AppleApropos") return d->modals.contains("WinInfos");
  if (e == u"AideAide" || e == u"AppleDon") return true;
  if (e == u"WinTteFenPplan" || e == u"WinProgMenu") return m != nullptr;
  if (e == u"WinClDossMenu") return d->windows.contains("WinClDoss");
  if (e == u"WinAlDossMenu") return d->windows.contains("WinAlDoss");
  if (e == u"WinBtmodMenu") return d->windows.contains("WinBtmod");
  if (kElementCommands.contains(e)) return d->elementCommands.contains(e);
  return false;
}

namespace {
bool entreeActive(const App* app, const char* name) {
  QAction* a = app->MenuAction(QString::fromLatin1(name));
  return a && a->isEnabled();
}
void montrerDevant(QWidget* w) {
  if (!w) return;
  w->show();
  w->raise();
  w->activateWindow();
}
}  // namespace

bool App::_FichierAddFich_Action() {
  if (entreeActive(this, "FichierAddFich"))
    QMetaObject::invokeMethod(fenetre("WinMain"), "ActButtAddFich", Q_ARG(QString, QString()));
  return true;
}

bool App::_FichierAddDoss_Action() {
  if (entreeActive(this, "FichierAddDoss"))
    QMetaObject::invokeMethod(fenetre("WinMain"), "ActButtAddDoss", Q_ARG(QString, QString()));
  return true;
}

bool App::_FichierTraiter_Action() {
  if (entreeActive(this, "FichierTraiter")) QMetaObject::invokeMethod(fenetre("WinMain"), "ActButtTraiter");
  return true;
}

bool App::_FichierStop_Action() {
  if (entreeActive(this, "FichierStop")) QMetaObject::invokeMethod(fenetre("WinMain"), "ActButtTraiter");
  return true;
}

bool App::_ApplePrefs_Action() {
  if (!entreeActive(this, "ApplePrefs")) return true;
  if (platform::shiftKeyDown() && platform::altKeyDown()) {
    if (Fncts::PasNil_Existe_Alias(Fncts::DossierPref, true))
      ouvrirUrl(QUrl::fromLocalFile(Fncts::GetItemMoT_f(Fncts::DossierPref, true)));
    else
      bip();
    return true;
  }
  montrerModale(QStringLiteral("WinPrefs"));
  return true;
}

bool App::_AppleApropos_Action() {
  if (entreeActive(this, "AppleApropos")) montrerModale(QStringLiteral("WinInfos"));
  return true;
}

bool App::_AideAide_Action() {
  if (!entreeActive(this, "AideAide")) return true;
  // Four placeholders: product, About item, build description, build date.
  const QString message = Fncts::FracRemplir(
      Localisation::Txt_AideNonDispo(),
      {ProductName, Localisation::Menu_AppleApropos(), Fncts::TypeCompil(),
       BuildDate});

  const QString lire = Localisation::Btn_LireAbout();
  const QString fermer = Localisation::Btn_Fermer();
  const QString faq = Localisation::Btn_FAQ();
  const qint16 reponse = Fncts::MyDialogBox(message, QString(), lire, fermer, faq, Fncts::DlgInfo, nullptr, true);
  if (reponse == 1) montrerModale(QStringLiteral("WinInfos"));
  else if (reponse == 3) ouvrirUrl(Fncts::AdressePageFAQ());
  return true;
}

bool App::_AppleDon_Action() {
  if (entreeActive(this, "AppleDon")) {
    reglages_.DejaDonne = true;
    ouvrirUrl(Fncts::AdressePageDon());
  }
  return true;
}

bool App::_AppleVMaJ_Action() {
  if (entreeActive(this, "AppleVMaJ")) QMetaObject::invokeMethod(fenetre("WinMain"), "LancerVerMaJ");
  return true;
}

bool App::_WinProgMenu_Action() {
  if (!entreeActive(this, "WinProgMenu")) return true;
  QWidget* ic = fenetre("WinIcDoss", true);
  if (ic && ic->isVisible()) montrerDevant(ic);
  montrerDevant(fenetre("WinMain"));
  return true;
}

bool App::_WinClDossMenu_Action() {
  if (entreeActive(this, "WinClDossMenu")) montrerDevant(fenetre("WinClDoss", true));
  return true;
}

bool App::_WinAlDossMenu_Action() {
  if (entreeActive(this, "WinAlDossMenu")) montrerDevant(fenetre("WinAlDoss", true));
  return true;
}

bool App::_WinBtmodMenu_Action() {
  if (entreeActive(this, "WinBtmodMenu")) montrerDevant(fenetre("WinBtmod", true));
  return true;
}

bool App::_WinTteFenPplan_Action() {
  if (entreeActive(this, "WinTteFenPplan")) Fncts::TteFenPplan(FenetrFront.data());
  return true;
}

#define BM_ELEMENT_COMMAND(entry)                                         \
  bool App::_##entry##_Action() {                                         \
    if (entreeActive(this, #entry))                                       \
      if (auto f = d->elementCommands.value(QStringLiteral(#entry))) f(); \
    return true;                                                          \
  }
BM_ELEMENT_COMMAND(FichierCopiDoss)
BM_ELEMENT_COMMAND(FichierCopiFile)
BM_ELEMENT_COMMAND(FichierEffFich)
BM_ELEMENT_COMMAND(FichierEffDoss)
BM_ELEMENT_COMMAND(FichierAliasDoss)
BM_ELEMENT_COMMAND(FichierAliasFich)
BM_ELEMENT_COMMAND(FichierS_LinkDoss)
BM_ELEMENT_COMMAND(FichierS_LinkFich)
BM_ELEMENT_COMMAND(FichierAliasSelElts)
BM_ELEMENT_COMMAND(FichierCopiSelElts)
BM_ELEMENT_COMMAND(FichierEffSelElts)
BM_ELEMENT_COMMAND(FichierS_LinkSelElts)
BM_ELEMENT_COMMAND(FichierVisiblFile)
BM_ELEMENT_COMMAND(FichierVisiblDoss)
BM_ELEMENT_COMMAND(FichierInvVisSelElts)
#undef BM_ELEMENT_COMMAND

// ---------------------------------------------------------------- shared operations

QStringList App::RetDefTabExt(int column) {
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
  if (!err.isEmpty()) erreurInterne(err);
  return tab;
}

int App::DefVolSon(int volume, bool apply) {
  const int v = AppHelpers::DefVolSon(volume, apply);
  if (apply) platform::Sound::setCommonVolume(v);  // Bip, Bop, Whit and Zoum share it
  return v;
}

QString App::RetDefDoss(const QString& item) const {
  const QString base = item.isEmpty() ? reglages_.DerEltSelect : item;
  if (base.isEmpty()) return {};
  // A folder opens on itself, as does the root; anything else on its parent.
  if (Fncts::DossPasPack_f(base) || Fncts::ParentPath(base).isEmpty()) return Fncts::GetItemMoT_f(base, false);
  return Fncts::ParentPath(base);
}

// ---------------------------------------------------------------- hooks

void App::setWindowAccess(const QString& name, WindowAccess access) {
  if (access) d->windows.insert(name, std::move(access));
  else d->windows.remove(name);
}

QWidget* App::fenetre(const QString& name, bool create) const {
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
  if (auto f = d->modals.value(name)) f(std::move(apres));
  else if (apres) apres();
}

void App::setChoixDate(ChoixDate choix) { d->choixDate = std::move(choix); }

bool App::aChoixDate() const { return bool(d->choixDate); }

std::optional<QDateTime> App::choisirDate(const QDateTime& initiale, bool fermeClic, const QPoint& position) {
  if (!d->choixDate) return std::nullopt;
  return d->choixDate(initiale, fermeClic, position);
}

void App::setElementCommand(const QString& entryName, std::function<void()> action) {
  if (action) d->elementCommands.insert(entryName, std::move(action));
  else d->elementCommands.remove(entryName);
}
