#include "app/App.h"

#include <QAction>
#include <QApplication>
#include <QMetaMethod>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include "app/AppHelpers.h"
#include "app/MenuBar1.h"
#include "app/MenuState.h"
#include "app/TabExtDef.h"
#include "app/VerifTexte.h"
#include "platform/KeyState.h"
#include "platform/Sound.h"
#include "platform/UrlOpener.h"
#include "texts/Localisation.h"
#include "util/DevMessage.h"
#include "widgets/Dialogs.h"
#include "util/FnctsFlags.h"
#include "util/FracTexte.h"
#include "util/ItemPaths.h"
#include "util/Sounds.h"
#include "util/TextHelpers.h"
#include "widgets/WindowHelpers.h"

const QString App::LongVersion = QStringLiteral("© 2024 The Brindlemorrow authors. All rights reserved.");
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

// ---- Small helpers over the windows' controls, found by objectName ----
QWidget* ctl(QWidget* win, const char* name) {
  return win ? win->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}
void setEn(QWidget* win, const char* name, bool on) {
  if (QWidget* w = ctl(win, name)) w->setEnabled(on);
}
bool valeur(QWidget* win, const char* name) {
  QWidget* w = ctl(win, name);
  return w && w->property("checked").toBool();
}
// Segment 0 of a one-segment toggle: its checked state.
bool segment0(QWidget* winMain, const char* name) { return valeur(winMain, name); }
// Selected index of a radio group: its "selectedIndex" property, or the index
// of its checked radio button.
int indexRadio(QWidget* win, const char* name) {
  QWidget* w = ctl(win, name);
  if (!w) return -1;
  const QVariant v = w->property("selectedIndex");
  if (v.isValid()) return v.toInt();
  const auto buttons = w->findChildren<QRadioButton*>();
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return -1;
}
void setCaption(QWidget* win, const char* name, const QString& text) {
  if (QWidget* w = ctl(win, name)) w->setProperty("text", text);
}
// Every member of a control set ("ChBoxRd" members are named ChBoxRd...).
void setEnSet(QWidget* win, const char* prefix, bool on) {
  if (!win) return;
  const QString p = QString::fromLatin1(prefix);
  for (QWidget* w : win->findChildren<QWidget*>())
    if (w->objectName().startsWith(p)) w->setEnabled(on);
}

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
  QHash<QString, std::function<void()>> modals;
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
  for (const Registration& r : kHandlers) d->handlers.insert(QString::fromLatin1(r.name), r.handler);
  d->timerOpenDoc.setSingleShot(true);
  d->timerOpenDoc.setInterval(10);
  connect(&d->timerOpenDoc, &QTimer::timeout, this, [this] {
    const QStringList lot = std::exchange(d->eltsDrop, {});
    if (OpenDocsReceiver) {
      OpenDocsReceiver(lot);
      return;
    }
    // Nobody takes the batch yet: keep it and free the interface.
    PendingOpenDocs += lot;
    Fncts::DrapMenu = true;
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
    Fncts::DrapMenu = false;
    EnableMenuBoutons();
    if (QWidget* wheel = ctl(fenetre("WinMain"), "ProgWheelTt")) wheel->setVisible(true);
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
// The busy state as the menu rule reads it; a tool window counts only while
// its toggle shows it open.
MenuInputs entreesMenu(const App* app) {
  QWidget* winMain = app->fenetre("WinMain");
  MenuInputs in;
  in.drapMenu = Fncts::DrapMenu;
  in.drapDiagBox = Fncts::DrapDiagBox;
  in.traitEnCours = app->TraitEnCours;
  in.clOuvert = segment0(winMain, "SegButtWinClDoss");
  in.alOuvert = segment0(winMain, "SegButtWinAlDoss");
  in.bmOuvert = segment0(winMain, "SegButtWinBtmod");
  if (in.clOuvert)
    if (QWidget* w = app->fenetre("WinClDoss")) in.nettoiEnCours = w->property("NettoiEnCours").toBool();
  if (in.alOuvert)
    if (QWidget* w = app->fenetre("WinAlDoss")) in.aliasEnCours = w->property("AliasEnCours").toBool();
  return in;
}
}  // namespace

void App::MajEtatCommandes() {
  const QHash<QString, bool> etat = MenuState::calcul(entreesMenu(this));
  for (auto it = etat.cbegin(); it != etat.cend(); ++it)
    if (QAction* a = MenuAction(it.key())) a->setEnabled(it.value() && CommandAvailable(it.key()));
}

void App::Event_MenuBarSelected() {
  MajEtatCommandes();
  if (MenuState::fenetreUtilisable(entreesMenu(this))) CheckWinMenu();
}

void App::CheckWinMenu() {
  if (!Fncts::AinitProg) return;
  QWidget* winMain = fenetre("WinMain");
  QWidget* front = FenetrFront.data();
  QString nom;
  if (front) {
    if (segment0(winMain, "SegButtWinClDoss") && front == fenetre("WinClDoss")) nom = "WinClDoss";
    if (segment0(winMain, "SegButtWinAlDoss") && front == fenetre("WinAlDoss")) nom = "WinAlDoss";
    if (segment0(winMain, "SegButtWinBtmod") && front == fenetre("WinBtmod")) nom = "WinBtmod";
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
  QWidget* m = fenetre("WinMain");
  const QString arreter = Localisation::Btn_Arreter();
  const QString traiter = Localisation::Btn_Traiter();

  setEn(m, "PushButtPressPapList", D);
  setEn(m, "PushButtReordNoList", D);
  setEn(m, "SegButtWinIcDoss", false);
  for (const char* n : {"PushButtHash", "PushButtInfo", "PushButtAddDoss", "PushButtAddFich", "PushButtDelElt",
                        "PushButtDelList", "LabPopArwDelList"})
    setEn(m, n, D);
  if (QWidget* w = ctl(m, "LabPopArwDelList")) w->setVisible(D);
  setEn(m, "CheckBoxAliasOrg", D);
  setEn(m, "CheckBoxContDoss", D);
  const bool X = D && valeur(m, "CheckBoxContDoss");
  for (const char* n : {"TextFieldNivSsDoss", "CheckBoxListSsDoss", "CheckBoxListInvis"}) setEn(m, n, X);
  for (const char* n : {"CheckBoxRemplTxt", "TextFieldRechTxt", "TextFieldRemplTxt", "UpDwnArrMtPSfix",
                        "TextFieldMtPSfix", "UpDwnArrAjPSfix", "TextFieldAjPSfix", "CheckBoxPrefix",
                        "TextFieldPrefix", "CheckBoxSuffix", "TextFieldSuffix", "CheckBoxEpureNom",
                        "CheckBoxCasseSbl", "RadGrpCasseNom", "RadGrpModifDate", "RadGrpAjoutExt",
                        "RadGrpCasseExt", "RadGrpMasqueExt", "RadGrpVerrouil"})
    setEn(m, n, D);

  // The folder-window appearance window, shown or hidden (created when missing).
  if (QWidget* ic = fenetre("WinIcDoss", true)) {
    for (const char* n : {"RadGrpBarOutilsF", "RadGrpPosTxt", "RadGrpAffInfoF", "RadGrpApIcon", "RadGrpTaillTxt"})
      setEn(ic, n, D);
    setEn(ic, "PopupTaillTxt", D && indexRadio(ic, "RadGrpTaillTxt") == 1);
    setEn(ic, "RadGrpRang", D);
    setEn(ic, "PopupRang", D && indexRadio(ic, "RadGrpRang") == 1);
    setEn(ic, "RadGrpTaillicon", D);
    const bool Y = D && indexRadio(ic, "RadGrpTaillicon") == 1;
    setEn(ic, "CheckBoxTicIgQDoss", Y);
    setEn(ic, "SliderTaillicon", Y);
  }

  for (const char* n : {"SegButtListExt", "TextFieldAjoutExt", "SegButtCalend", "UpDwnArrSec", "TextFieldSec"})
    setEn(m, n, D);
  setEn(m, "CheckBoxMajIcFinder", false);
  setEn(m, "PushButtResetReg", D);
  setEn(m, "LabPopArwResetReg", D);
  if (QWidget* w = ctl(m, "LabPopArwResetReg")) w->setVisible(D);
  setEn(m, "SegButtWinClDoss", D);

  if (segment0(m, "SegButtWinClDoss"))
    if (QWidget* cl = fenetre("WinClDoss")) {
      for (const char* n : {"PushButtClDoss", "PushButtAdd", "PushButtSupp", "ListboxNoms", "CheckBoxConfSupp"})
        setEn(cl, n, D);
      setCaption(cl, "PushButtNettoyer", D ? Localisation::Btn_Nettoyer() : arreter);
    }

  setEn(m, "SegButtWinAlDoss", D);
  if (segment0(m, "SegButtWinAlDoss"))
    if (QWidget* al = fenetre("WinAlDoss")) {
      setEn(al, "PushButtAlDoss", D);
      setEn(al, "RadGrpAlias", D);
      setEn(al, "CheckBoxVrifExtLnk", D && indexRadio(al, "RadGrpAlias") == 0);
      setEn(al, "CheckBoxConfAlias", D && indexRadio(al, "RadGrpAlias") == 1);
      setCaption(al, "PushButtTraitAlias", D ? traiter : arreter);
    }

  // Linux is a Unix-like system: the batch-permissions toggle is usable.
  setEn(m, "SegButtWinBtmod", D);
  if (segment0(m, "SegButtWinBtmod"))
    if (QWidget* bm = fenetre("WinBtmod")) {
      for (const char* n : {"PushButtBmFich", "PushButtBmDoss", "PopMenuUser", "PopMenuGroup"}) setEn(bm, n, D);
      for (const char* n : {"ChBoxRd", "ChBoxWr", "ChBoxXc"}) setEnSet(bm, n, D);
      setEn(bm, "PushButtPasUGrwx", D);
      const bool Z = D && bm->property("DpEltPermDoss").toBool();
      setEn(bm, "CheckBoxSsRep", Z);
      setEn(bm, "CheckBoxDeVerr", Z && valeur(bm, "CheckBoxSsRep"));
      for (const char* n : {"CheckBoxEffACL", "CheckBoxEffXattrs", "CheckBoxPressPap"}) setEn(bm, n, D);
      setCaption(bm, "PushButtTrait", D ? traiter : arreter);
    }

  setCaption(m, "PushButtTraiter", D ? traiter : arreter);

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

  MajEtatCommandes();
  emit busyStateApplied(D);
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
  if (auto f = d->modals.value("WinPrefs")) f();
  return true;
}

bool App::_AppleApropos_Action() {
  if (entreeActive(this, "AppleApropos"))
    if (auto f = d->modals.value("WinInfos")) f();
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
  if (reponse == 1) {
    if (auto f = d->modals.value("WinInfos")) f();
  } else if (reponse == 3) {
    ouvrirUrl(QUrl(QStringLiteral("https://%1/Vesk/PgAide/Brindlemorrow_FAQ.html").arg(BM_UPDATE_HOST)));
  }
  return true;
}

bool App::_AppleDon_Action() {
  if (entreeActive(this, "AppleDon")) {
    DejaDonne = true;
    ouvrirUrl(QUrl(QStringLiteral("https://%1/site/PayPage.html?Brindlemorrow").arg(BM_UPDATE_HOST)));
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
  const QString base = item.isEmpty() ? DerEltSelect : item;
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
  if (showModal) d->modals.insert(name, std::move(showModal));
  else d->modals.remove(name);
}

void App::setElementCommand(const QString& entryName, std::function<void()> action) {
  if (action) d->elementCommands.insert(entryName, std::move(action));
  else d->elementCommands.remove(entryName);
}
