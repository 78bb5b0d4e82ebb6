// The main window's life: start-up, data folder, update check, quit protocol,
// window events and the side-window toggles.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include "app/App.h"
#include "app/FinSession.h"
#include "app/OutilFenetre.h"
#include "app/PlaySound.h"
#include "app/UpdateCheck.h"
#include "mainwindow/DemarrageCalc.h"
#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"
#include "platform/Seams.h"
#include "platform/TemoinTest.h"
#include "texts/Localisation.h"
#include "tools/WinIcDoss.h"
#include "util/DataFolder.h"
#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/ItemPaths.h"
#include "util/Occupation.h"
#include "util/SortieProgramme.h"
#include "widgets/SessionTravail.h"
#include "util/Sounds.h"
#include "windows/AfficherDialogue.h"
#include "windows/InfosCalc.h"
#include "windows/PrefsCalc.h"
#include "widgets/AncrageForm.h"
#include "widgets/BlockLabel.h"
#include "widgets/BoutonSegment.h"
#include "widgets/Dialogs.h"
#include "widgets/EchelleForme.h"
#include "widgets/GroupeRadio.h"
#include "widgets/WindowHelpers.h"

namespace {
QWidget* fenetreOutil(const OutilFenetre& o, bool creer) {
  return App::instance()->fenetre(QString::fromLatin1(o.nom), creer);
}
}  // namespace

namespace {
QSize gEcranTest;
std::function<QDateTime()> gHorloge;

QDateTime maintenant() { return gHorloge ? gHorloge() : QDateTime::currentDateTime(); }

const QString kFinLigne = QStringLiteral("\n");
}  // namespace

void WinMain::setTailleEcranTest(const QSize& taille) { gEcranTest = taille; }
void WinMain::setHorlogeTest(std::function<QDateTime()> horloge) { gHorloge = std::move(horloge); }

// --- Start-up -------------------------------------------------------------------

void WinMain::Event_Opening() {
  App* app = App::instance();
  Fncts::DecPosCtrl(this);
  ancrage_->resynchroniser();
  // Radio items, localised.
  const QString laisser = Localisation::RdButtLaisser();
  RadGrpCasseNom->setItems(QStringList{laisser, Localisation::RdButtMinuscule(), Localisation::RdButtMajuscule(),
                                       Localisation::RdButtCapitale()});
  RadGrpModifDate->setItems(QStringList{laisser, Localisation::RdButtDateHeure(), "±"});
  RadGrpAjoutExt->setItems(QStringList{laisser, Localisation::RdButtAjouter(), Localisation::RdButtAjouAuto(),
                                       Localisation::RdButtSupprimer()});
  RadGrpCasseExt->setItems(QStringList{laisser, Localisation::RdButtMinuscule(), Localisation::RdButtMajuscule(),
                                       Localisation::RdButtCapitale()});
  RadGrpMasqueExt->setItems(QStringList{laisser, Localisation::RdButtMasquer(), Localisation::RdButtAfficher()});
  RadGrpVerrouil->setItems(
      QStringList{laisser, Localisation::RdButtDeverrouill(), Localisation::RdButtVerrouiller()});
  EchelleForme::de(contenu_)->adapter();  // the localised items may need more room

  app->DrapOkQuit = false;
  app->reglages().DateDuJour = maintenant();

  // The batch-permissions toggle stays shown: that tool works on this platform.

  app->FenetrFront = this;
  Occupation::instance().setEnCours(Occupation::Travail::Liste, false);
  Occupation::instance().effacerArret();

  // Screen and data folder.
  QSize ecran = gEcranTest;
  if (!ecran.isValid()) {
    const QList<QScreen*> ecrans = QGuiApplication::screens();
    ecran = ecrans.isEmpty() ? QSize() : ecrans.first()->geometry().size();
  }
  QString echec;
  const QString entete = "Error ! Please contact the authors." + kFinLigne + " " + kFinLigne;
  if (DemarrageCalc::ecranTropPetit(ecran, MinWidth, MinHeight)) echec = entete + "The screen size is too small.";
  else if (!DefDossPref(true)) echec = entete + "Impossible to create the Preferences folder.";
  if (!echec.isEmpty()) {
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(echec, "", Localisation::Btn_Quit(), "", "", Fncts::DlgFatal, nullptr, true);
    SessionTravail::reprise().terminer();  // the program starts busy
    Fncts::DossierPref.clear();
    close();
    return;
  }

  // Preferences.
  const bool premierLancement = crochets.PrefsCharger ? crochets.PrefsCharger() : app->PrefsCharger();
  if (demarrageInterrompu()) return;  // a quit asked while its read error was shown, say

  memoires_.MemTextArech = Fncts::NrmStgEnc(memoires_.MemTextArech, quint32(-128));
  memoires_.MemTextArempl = Fncts::NrmStgEnc(memoires_.MemTextArempl, quint32(-128));
  memoires_.MemTextAjExt = Fncts::NrmStgEnc(memoires_.MemTextAjExt, quint32(-128));

  TextFieldMtPSfix->setText(DemarrageCalc::texteNombreSigne(memoires_.MtPSfix));
  TextFieldAjPSfix->setText(DemarrageCalc::texteNombreSigne(memoires_.AjPSfix));

  if (!App::VerifTexte(memoires_.MemTextArech, "RechTxt")) memoires_.MemTextArech = ":.";
  TextFieldRechTxt->setText(memoires_.MemTextArech);
  if (!App::VerifTexte(memoires_.MemTextArempl, "RemplTxt")) memoires_.MemTextArempl = "_";
  TextFieldRemplTxt->setText(memoires_.MemTextArempl);

  TextFieldPrefix->setText(MemPrefix("-", -2));
  TextFieldSuffix->setText(MemSuffix("-", -2));
  if (!App::VerifTexte(memoires_.MemTextAjExt, "Ext")) memoires_.MemTextAjExt = ".txt";
  TextFieldAjoutExt->setText(memoires_.MemTextAjExt);

  memoires_.DateModifFich = maintenant();
  RedessTxtFdate(RadGrpModifDate->selectedIndex());
  TextFieldSec->setText(DemarrageCalc::texteNombreSigne(memoires_.AjSec));

  ListBoxFich->setAcceptDrops(true);
  ListBoxFich->viewport()->setAcceptDrops(true);

  // List font from the user's choice (0 keeps the design value).
  appliquerPoliceListe();

  // Side windows that were open at the last quit.
  if (SegButtWinIcDoss->segmentSelectionne())
    if (WinIcDoss* ic = WinIcDoss::instance()) ic->show();
  for (const Bascule& b : bascules_)
    if (b.bouton->segmentSelectionne()) {
      if (QWidget* f = fenetreOutil(*b.outil, true)) f->show();
      else b.bouton->setSegmentSelectionne(false);
    }

  show();
  fileList_->ResetListe(true);

  // The window is complete (its controls enabled as they stay) before any
  // welcome: a first launch shows the About window, then the warning; later
  // launches the donation reminder while the user has not donated. The window
  // opens without a nested event loop; the start-up goes on once it has closed.
  SessionTravail::reprise().terminer();  // the program starts busy
  QPointer<WinMain> moi = this;
  switch (InfosCalc::accueilDemarrage(premierLancement, app->reglages().DejaDonne)) {
    case InfosCalc::Accueil::APropos:
      app->montrerModale(QStringLiteral("WinInfos"), [moi] {
        if (!moi || moi->demarrageInterrompu()) return;
        afficherDialogue(InfosCalc::dialogueLireCeci());
        moi->ouvrirInterface();
      });
      return;
    case InfosCalc::Accueil::RappelDon:
      app->montrerModale(QStringLiteral("WinInfosDon"), [moi] {
        if (moi) moi->ouvrirInterface();
      });
      return;
    case InfosCalc::Accueil::Rien:
      break;
  }
  ouvrirInterface();
}

void WinMain::ouvrirInterface() {
  App* app = App::instance();
  if (demarrageInterrompu()) return;
  if (verifListeExt()) {
    finirDemarrage();
    return;
  }
  // The table is checked again once its editor has closed.
  QPointer<WinMain> moi = this;
  auto apresEditeur = [moi] {
    if (!moi || moi->demarrageInterrompu()) return;
    if (moi->verifListeExt()) {
      moi->finirDemarrage();
      return;
    }
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_ApplicVaQuitter(), "", Localisation::Btn_Quit(), "", "", Fncts::DlgFatal,
                       nullptr, true);
    moi->close();
  };
  if (crochets.AfficherWinExt) {
    crochets.AfficherWinExt();
    apresEditeur();
  } else {
    app->montrerModale(QStringLiteral("WinExt"), apresEditeur);
  }
}

bool WinMain::demarrageInterrompu() {
  if (!FinSession::quitteDemandee()) return false;
  // The closing protocol writes nothing before the start-up has completed.
  if (!Occupation::instance().libre()) SessionTravail::reprise().terminer();  // the program starts busy
  close();
  return true;
}

bool WinMain::verifListeExt() { return crochets.VerifListeExt ? crochets.VerifListeExt() : moteur_->VerifListeExt(); }

void WinMain::finirDemarrage() {
  App* app = App::instance();
  if (demarrageInterrompu()) return;
  Fncts::AinitProg = true;
  platform::TemoinTest::dire("pret");

  if (DemarrageCalc::verMaJDue(app->reglages().AutoCheckUpdt, app->reglages().DateDuJour, app->reglages().DateDerLaunch)) {
    Fncts::AlertVerAjour = false;
    EnvoyerVerMaJ();
  } else {
    Fncts::AlertVerAjour = true;
  }
}

void WinMain::appliquerPoliceListe() {
  const PrefsCalc::PoliceListe p = PrefsCalc::policeListe(App::instance()->reglages().IndLstBxFont, Fncts::TabFontNoms,
                                                          Fncts::TabFontTailles, Fncts::TabFontHauts);
  // From the design font each time, so that going back to 0 goes back to it.
  QFont f = policeListeDesign_;
  if (!p.famille.isEmpty()) f.setFamily(p.famille);
  if (p.taille > 0) f.setPointSizeF(p.taille);
  ListBoxFich->setFont(f);
  // The automatic row height for the font, plus the user's choice.
  ListBoxFich->verticalHeader()->setDefaultSectionSize(qMax(1, QFontMetrics(f).height() + 4 + p.hauteurEnPlus));
}

bool WinMain::DefDossPref(bool) {
  // The administrator mode of the original platform never applies here: the
  // data folder is always the user's own.
  App::instance()->LaunchedAdmin = false;
  try {
    return Fncts::DefDossAppDataPref();
  } catch (...) {
    Fncts::BeepNbT(3);
    Fncts::MyDialogBox("Error ! Please contact the authors." + kFinLigne + "DefDossPref, problem while (re)Launching!",
                       "", Localisation::Btn_Ok(), "", "", Fncts::DlgInfo, nullptr, true);
    return false;
  }
}

// --- Update check ---------------------------------------------------------------

QString WinMain::adresseVerMaJ() const { return Fncts::AdresseFichierVersion().toString(); }

void WinMain::EnvoyerVerMaJ() {
  // The shared request leaves the answer or the error in TexteVerMaJ, in the
  // same two forms as the handlers below.
  repVerMaJ_ = Fncts::EnvoyerVerMaJ(URLCnctVerMaJ, [this] {
    TimerVerMaJ->setSingleShot(true);
    TimerVerMaJ->start();
  });
}

void WinMain::URLCnctVerMaJ_ContentReceived(const QString& url, int, const QByteArray& contenu) {
  Fncts::TexteVerMaJ = DemarrageCalc::texteReponseVerMaJ(url, contenu);
  TimerVerMaJ->setSingleShot(true);
  TimerVerMaJ->start();
}

void WinMain::URLCnctVerMaJ_Error(int numero, const QString& message) {
  Fncts::TexteVerMaJ = DemarrageCalc::texteErreurVerMaJ(numero, message);
  TimerVerMaJ->setSingleShot(true);
  TimerVerMaJ->start();
}

void WinMain::TimerVerMaJ_Action() {
  const bool occupe = crochets.VrfVerMaJ
                          ? crochets.VrfVerMaJ()
                          : Fncts::VrfVerMaJ(App::ShortVersion, Localisation::Txt_Ver_a_jour(),
                                             Localisation::Txt_Ver_Nouv(), Localisation::Txt_Ver_MaJ_impo(),
                                             Localisation::Btn_Ok(), Localisation::Btn_Historic(),
                                             Localisation::Btn_SiteWeb(), Localisation::Btn_Fermer());
  if (occupe) {
    TimerVerMaJ->setInterval(1000);
    TimerVerMaJ->setSingleShot(true);
    TimerVerMaJ->start();
  } else {
    TimerVerMaJ->stop();
    TimerVerMaJ->setInterval(1);
  }
}

// --- Quit -------------------------------------------------------------------------

bool WinMain::Event_CancelClosing(bool appQuitting) {
  App* app = App::instance();
  if (app->DrapOkQuit) {
    if (!appQuitting)
      Fncts::MsgBoxDev("Error ! Please contact the authors." + kFinLigne + "The application should be quitting!");
    Fncts::WAcrashWinClose(this);
    return false;
  }
  if (appQuitting) {
    TimerQuit->setSingleShot(true);
    TimerQuit->start();
    return true;
  }
  // One question: every close while it is asked, or about to be, is refused.
  if (questionArret_) {
    Fncts::BeepNbT(1);
    return true;
  }
  if (Occupation::instance().enCours(Occupation::Travail::Liste)) {
    Fncts::BeepNbT(1);
    // Asked from the event loop, never inside the close that asks it: Qt
    // takes a close that comes during a close as granted. Until then the job
    // waits as under the box, so that the answer is about a job that runs.
    questionArret_.emplace();
    QMetaObject::invokeMethod(this, &WinMain::questionArret, Qt::QueuedConnection);
    return true;
  }
  if (!Fncts::DrapMenu) {
    Fncts::BeepNbT(1);
    return true;
  }
  if (Fncts::AinitProg) {
    QList<const OutilFenetre*> ouverts;
    const SortieProgramme::Portee horsSortie(false);  // closed the ordinary way, settings saved
    for (const Bascule& b : bascules_) {
      if (!b.bouton->segmentSelectionne()) continue;
      ouverts.append(b.outil);
      if (QWidget* f = fenetreOutil(*b.outil, false)) f->close();
    }
    Fncts::AinitProg = false;
    if (memoires_.MemButResReg > 0) ResetReglages();
    if (crochets.PrefsSauver) crochets.PrefsSauver(ouverts);
    else app->PrefsSauver(ouverts);
  }
  app->DrapOkQuit = true;
  sortie_.emplace();
  TimerQuit->setSingleShot(true);
  TimerQuit->start();
  return true;
}

void WinMain::questionArret() {
  const Fncts::Reponse r = Fncts::MyDialogBox(Localisation::Txt_TraitEnCours(), "", Localisation::Btn_Cont(),
                                              Localisation::Btn_Arreter(), "", Fncts::DlgInfo, this, true);
  // "Arrêter" stops the job, which has waited for the answer.
  if (r == Fncts::Reponse::Annuler) {
    if (Occupation::instance().enCours(Occupation::Travail::Liste)) Occupation::instance().arreterTravail();
    jouer("Zoum");
  }
  questionArret_.reset();
}

void WinMain::TimerQuit_Action() {
  if (App::instance()->DrapOkQuit) {
    if (crochets.Quitter) crochets.Quitter();
    else QCoreApplication::quit();
  } else {
    fermetureDemandee();
  }
}

void WinMain::demandeQuitter() {
  // A quit is refused here and finished by the quit timer, which closes this window.
  Event_CancelClosing(true);
}

void WinMain::fermetureDemandee() {
  // A close() asked during this window's own close (a box of its protocol
  // open) would do nothing: refused here with its beep.
  if (dansFermeture_) {
    Fncts::BeepNbT(1);
    return;
  }
  close();
}

void WinMain::closeEvent(QCloseEvent* event) {
  const QScopedValueRollback dedans(dansFermeture_, true);
  // Once quitting is accepted, the closes that come are the application's own.
  if (Event_CancelClosing(App::instance()->DrapOkQuit)) event->ignore();
  else event->accept();
}

// --- Window events -----------------------------------------------------------------

bool WinMain::Event_KeyDown(int key) {
  if (key == Qt::Key_Escape) {
    // Any job that runs (a tool window's only while its window is open).
    if (Occupation::instance().demanderArret()) jouer("Zoum");
  }
  return key != Qt::Key_Tab;
}

void WinMain::keyPressEvent(QKeyEvent* event) {
  if (Event_KeyDown(event->key())) event->accept();
  else QMainWindow::keyPressEvent(event);
}

void WinMain::Event_Moved() {
  if (!Fncts::AinitProg) return;
  if (WinIcDoss* ic = WinIcDoss::instance(false)) ic->RePosFenetr(true, false);
}

void WinMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  Event_Moved();
}

void WinMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Event_Moved();
}

void WinMain::Event_Activated() {
  if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr)) App::instance()->FenetrFront = this;
  Fncts::WrkArrSegButBugF(this);
}

void WinMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activated();
}

void WinMain::LabBlockUI_Opening(QLabel*) {
  if (LabBlockUI.size() >= 3) {
    Fncts::MsgBoxDev("Error !" + kFinLigne + "Please contact the authors." + kFinLigne +
                     "LabBlockUI, LabBlockUI(2) is not Nil");
    return;
  }
  Fncts::PreparerLabBlockUI(this, LabBlockUI);
}

// --- Side-window toggles -------------------------------------------------------------

void WinMain::basculerFenetre(const Bascule& b) {
  if (b.bouton->segmentSelectionne()) {
    // A tool window not built into this program cannot be shown: the toggle stays off.
    if (QWidget* f = fenetreOutil(*b.outil, true)) f->show();
    else b.bouton->setSegmentSelectionne(false);
  } else if (QWidget* f = fenetreOutil(*b.outil, false)) {
    f->close();
  }
  Fncts::WrkArrSegButBugF(this);
}

// The toggles tell which tool windows are open; a tool window that opens or
// closes by itself sets its toggle (the open marker).
void WinMain::suivreBascules() {
  Occupation& occupation = Occupation::instance();
  for (const Bascule& b : bascules_) {
    const Occupation::Travail travail = b.outil->travail;
    occupation.setFenetreOuverte(travail, b.bouton->segmentSelectionne());
    connect(b.bouton, &BoutonSegment::selectionChangee, this,
            [travail](bool ouverte) { Occupation::instance().setFenetreOuverte(travail, ouverte); });
    connect(&occupation, &Occupation::fenetreOuverteChangee, b.bouton,
            [bouton = b.bouton, travail](Occupation::Travail t, bool o) {
              if (t == travail) bouton->setSegmentSelectionne(o);
            });
  }
}

// This window's menu commands; they go with it.
void WinMain::enregistrerCommandes() {
  CommandesMenu& c = App::instance()->commandesMenu();
  c.enregistrer(QStringLiteral("FichierAddFich"), [this] { ActButtAddFich({}); }, this);
  c.enregistrer(QStringLiteral("FichierAddDoss"), [this] { ActButtAddDoss({}); }, this);
  // Stop is the same button: it reads "Arrêter" while a pass runs.
  c.enregistrer(QStringLiteral("FichierTraiter"), [this] { ActButtTraiter(); }, this);
  c.enregistrer(QStringLiteral("FichierStop"), [this] { ActButtTraiter(); }, this);
  c.enregistrer(QStringLiteral("AppleVMaJ"), [this] { LancerVerMaJ(); }, this);
  // "Quitter" and the quit keys come to the closing protocol as the window
  // manager's close does, never to a close() that a close under way ignores.
  App::instance()->DemandeFermeture = [moi = QPointer<WinMain>(this)] {
    if (moi) moi->fermetureDemandee();
  };
}

void WinMain::SegButtWinIcDoss_Pressed(int) {
  if (WinIcDoss* ic = WinIcDoss::instance()) {
    if (SegButtWinIcDoss->segmentSelectionne()) ic->show();
    else ic->hide();
  }
  Fncts::WrkArrSegButBugF(this);
}


void WinMain::PushButtDebug_Pressed() {
  if (Occupation::instance().libre()) {
    debug_.emplace();
  } else {
    debug_.reset();
    if (!Occupation::instance().libre()) SessionTravail::reprise().terminer();
  }
  Occupation::instance().diffuser();
}

void WinMain::jouer(const QString& son) { Fncts::PlayT(son, true); }
