#pragma once
// The main window: the element list, the renaming options, the list buttons,
// "Traiter" and the side-window toggles. Every control is a private member
// named as the control, whose objectName is that same name (tests and the
// application find them by it). Frames are in the coordinates of the central
// widget, designed at 820 x 570. The window follows the busy state itself
// (Occupation::etatApplique).

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "engine/MasqueNumero.h"
#include "engine/NouveauNom.h"
#include "engine/OptionsNombre.h"
#include "mainwindow/FenetreMoteur.h"
#include "mainwindow/MemoiresOptions.h"
#include "mainwindow/OptionsRenommage.h"
#include "prefs/PrefsFenetres.h"
#include "util/DialogFlags.h"
#include "util/OccupationDiscrete.h"

class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTableView;
class QTimer;
class AncrageForm;
class FileList;
class BoutonSegment;
class FlechesHautBas;
class GroupeRadio;
class MoteurWinMain;
class RoueProgression;
struct OutilFenetre;

class WinMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit WinMain(QWidget* parent = nullptr);
  ~WinMain() override;

  static constexpr int DesignWidth = 820, DesignHeight = 570;
  static constexpr int MinWidth = 820, MinHeight = 560;

  // The widget that carries every control (the form's coordinate system).
  QWidget* contenu() const { return contenu_; }
  // Anchors of the form, for tests and for code that moves a control.
  AncrageForm* ancrage() const { return ancrage_; }

  // The file list (rows, drop run, row commands) and the renaming engine
  // (options, passes) of this window.
  FileList* fileList() const { return fileList_; }
  MoteurWinMain* moteur() const { return moteur_; }

  // The remembered option values (the preferences and the tests set them
  // before the start-up) and the options value the engine reads, made from
  // them and the option controls once per pass or batch.
  const MemoiresOptions& memoires() const { return memoires_; }
  MemoiresOptions& memoires() { return memoires_; }
  OptionsRenommage optionsRenommage(bool traitement) const;

  // --- The renaming options -----------------------------------------------------
  QString MemPrefix(const QString& text, qint64 n) const;
  QString MemSuffix(const QString& text, qint64 n) const;
  void ResetReglages();
  void RedessTxtFdate(int mode);
  void CheckBoxEpureNom_ValueChanged();
  void RadGrpCasseNom_SelectionChanged();
  void TextFieldRechTxt_TextChanged();
  void TextFieldRemplTxt_TextChanged();
  void TextFieldAjoutExt_TextChanged();
  void TextFieldPrefix_TextChanged();
  void TextFieldSuffix_TextChanged();
  void SegButtListExt_Pressed();
  void SegButtCalend_Pressed();
  void CheckBoxContDoss_ValueChanged();
  void TextFieldNivSsDoss_TextChanged();
  void TextFieldMtPSfix_TextChanged();
  void TextFieldAjPSfix_TextChanged();
  void TextFieldSec_TextChanged();
  void UpDwnArrAjPSfix_Pressed(bool haut);
  void UpDwnArrSec_Pressed(bool haut);
  void UpDwnArrMtPSfix_Pressed(bool haut);
  void RadGrpModifDate_SelectionChanged();
  void PushButtResetReg_Pressed();
  void PushButtResetReg_ConstructContextualMenu(QMenu* menu);
  void PushButtResetReg_ContextualMenuItemSelected(int tag);

  // The element list's commands (also this window's menu commands).
  void ActButtAddFich(const QString& item);
  void ActButtAddDoss(const QString& item);
  void ActButtTraiter();

  // --- Steps of the start-up and the quit that others may provide ---------------
  // Empty: the built-in step noted.
  struct Crochets {
    std::function<bool()> VerifListeExt;                 // empty: the engine's check of the table
    std::function<void()> AfficherWinExt;                // empty: the registered editor "WinExt", if any
    std::function<bool()> PrefsCharger;                  // empty: App::PrefsCharger
    std::function<void(const QList<const OutilFenetre*>&)> PrefsSauver;  // empty: App::PrefsSauver
    std::function<bool()> VrfVerMaJ;                     // reader of the update answer: true = busy
    std::function<void()> Quitter;                       // empty: QCoreApplication::quit
  };
  Crochets crochets;

  // The first display's size as the start-up check sees it (tests set their own).
  static void setTailleEcranTest(const QSize& taille);  // invalid size: the real display
  // The current date and time of the start-up (tests set their own clock).
  static void setHorlogeTest(std::function<QDateTime()> horloge);  // empty: the real clock

  // --- Start-up, data folder, update check, quit ----------------------------
  void Event_Opening();
  bool DefDossPref(bool lancement);
  // Sends the update-check request (start-up and the menu command).
  void EnvoyerVerMaJ();
  void LancerVerMaJ() { EnvoyerVerMaJ(); }
  QString adresseVerMaJ() const;
  bool verMaJEnCours() const { return !repVerMaJ_.isNull(); }
  void URLCnctVerMaJ_ContentReceived(const QString& url, int status, const QByteArray& contenu);
  void URLCnctVerMaJ_Error(int numero, const QString& message);
  void TimerVerMaJ_Action();
  // The closing question: true refuses the close. While a job of the list
  // runs it asks whether to stop it, from the event loop once the close has
  // returned, the job waiting meanwhile as under the box; every close until
  // the answer is refused with one beep.
  bool Event_CancelClosing(bool appQuitting);
  void TimerQuit_Action();
  // The quit command of the application: goes through the closing protocol.
  void demandeQuitter();
  // The window manager's close request, which never reaches Qt
  // (platform/DemandeFermeture.h), and a quit a person asks (App::quitter):
  // the closing protocol answers it as any close; during this window's own
  // close (a box of the protocol open), with one beep, where Qt's close()
  // would do nothing.
  void fermetureDemandee();

  // The preferences kept in this window's controls and in WinIcDoss.
  PrefsFenetres recueillirPrefs() const;
  void appliquerPrefs(const PrefsFenetres& valeurs);

  // --- Window events ----------------------------------------------------------
  // Escape stops the running job once; answers false for Tab only.
  bool Event_KeyDown(int key);
  // The docked appearance window follows the main window (also on resize).
  void Event_Moved();
  void Event_Activated();
  void LabBlockUI_Opening(QLabel* label);

  // --- Handlers of this window's own controls ---------------------------------
  void SegButtWinIcDoss_Pressed(int segment);
  void PushButtDebug_Pressed();
  void LabPopArw_MouseEnter(QLabel* label);
  void LabPopArw_MouseExit(QLabel* label);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  // The busy state on this window's controls (Occupation::etatApplique).
  void appliquerOccupation(bool libre);

 private:
  // --- Controls of the first builder (every objectName is the member's name)
  QTableView* ListBoxFich = nullptr;
  QGroupBox* GroupBoxNom = nullptr;
  QCheckBox* CheckBoxEpureNom = nullptr;
  QCheckBox* CheckBoxPrefix = nullptr;
  QCheckBox* CheckBoxSuffix = nullptr;
  QLineEdit* TextFieldPrefix = nullptr;
  QLineEdit* TextFieldSuffix = nullptr;
  QLineEdit* TextFieldRechTxt = nullptr;
  QCheckBox* CheckBoxRemplTxt = nullptr;
  QLineEdit* TextFieldAjPSfix = nullptr;
  FlechesHautBas* UpDwnArrAjPSfix = nullptr;
  QLabel* LabelPlusMoins = nullptr;
  QLineEdit* TextFieldRemplTxt = nullptr;
  QLabel* LabelPar = nullptr;
  QCheckBox* CheckBoxCasseSbl = nullptr;
  GroupeRadio* RadGrpCasseNom = nullptr;
  QLabel* LabelMultip = nullptr;
  QLineEdit* TextFieldMtPSfix = nullptr;
  FlechesHautBas* UpDwnArrMtPSfix = nullptr;
  QGroupBox* GroupBoxExtCasse = nullptr;
  GroupeRadio* RadGrpCasseExt = nullptr;
  QGroupBox* GroupBoxExtMasq = nullptr;
  GroupeRadio* RadGrpMasqueExt = nullptr;
  QGroupBox* GroupBoxExtAdd = nullptr;
  QLineEdit* TextFieldAjoutExt = nullptr;
  BoutonSegment* SegButtListExt = nullptr;
  GroupeRadio* RadGrpAjoutExt = nullptr;
  QCheckBox* CheckBoxContDoss = nullptr;
  QLineEdit* TextFieldNivSsDoss = nullptr;
  QPushButton* PushButtTraiter = nullptr;

  // --- Controls of the second builder ---------------------------------------
  RoueProgression* ProgWheelTt = nullptr;  // busy indicator
  QCheckBox* CheckBoxMajIcFinder = nullptr;
  QLabel* StaticTextNivSsDoss = nullptr;
  QCheckBox* CheckBoxEffTypeCreat = nullptr;
  QCheckBox* CheckBoxAliasOrg = nullptr;
  QCheckBox* CheckBoxListSsDoss = nullptr;
  QGroupBox* GroupBoxDateModif = nullptr;
  QLineEdit* TextFieldSec = nullptr;
  QLabel* StaticTextSec = nullptr;
  QLineEdit* TextFieldDateH = nullptr;
  FlechesHautBas* UpDwnArrSec = nullptr;
  BoutonSegment* SegButtCalend = nullptr;
  GroupeRadio* RadGrpModifDate = nullptr;
  QTimer* TimerTrait = nullptr;
  QWidget* CanvDrag = nullptr;
  QTimer* TimerVerMaJ = nullptr;
  QPushButton* PushButtPressPapList = nullptr;
  QPushButton* PushButtReordNoList = nullptr;
  QGroupBox* GroupBoxVerrouill = nullptr;
  GroupeRadio* RadGrpVerrouil = nullptr;
  QTimer* TimerQuit = nullptr;
  bool dansFermeture_ = false;  // closeEvent runs (a box of its protocol may wait in a loop of its own)
  // The question about the running job is asked, or about to be: held as its
  // box is, from the close that asks it, so that the job waits for the answer
  // (its slices do no work) and cannot end before the question shows.
  std::optional<Fncts::DialogGuard> questionArret_;
  QList<QLabel*> LabBlockUI;  // member 0 made by the form, member 1 at opening
  QPushButton* PushButtHash = nullptr;
  QPushButton* PushButtInfo = nullptr;
  QPushButton* PushButtAddDoss = nullptr;
  QPushButton* PushButtAddFich = nullptr;
  QPushButton* PushButtDelElt = nullptr;

  // --- Controls of the third builder ----------------------------------------
  BoutonSegment* SegButtWinIcDoss = nullptr;
  QPushButton* PushButtDebug = nullptr;
  QLineEdit* TextFieldTest = nullptr;
  QPushButton* PushButtDelList = nullptr;
  QPushButton* PushButtResetReg = nullptr;
  QNetworkAccessManager* URLCnctVerMaJ = nullptr;
  QLabel* LabPopArwDelList = nullptr;
  QLabel* LabPopArwResetReg = nullptr;
  QCheckBox* CheckBoxListInvis = nullptr;
  // The tool windows' toggles, one per row of the tool table, in its order
  // (each named as its row's toggle).
  struct Bascule {
    const OutilFenetre* outil;
    BoutonSegment* bouton;
  };
  QList<Bascule> bascules_;

  // Column widths of ListBoxFich as the form gives them ("*" = the rest, "25%" = a quarter).
  QString ColumnWidths = "40,*,40,25%,60,140,20,0,0,0";
  // Column titles of ListBoxFich, one per column.
  QStringList TitresColonnes;

  FileList* fileList_ = nullptr;
  MoteurWinMain* moteur_ = nullptr;
  // Busy from the accepted quit on, the windows not told.
  std::optional<OccupationDiscrete> sortie_;
  // The developer button's busy state.
  std::optional<OccupationDiscrete> debug_;

  // The renaming options (WinMainOptions.cpp).
  void initOptions();
  void connecterOptions();
  FenetreMoteur servicesMoteur();
  void ChangeReglage();
  ReglagesApercu reglagesApercu() const;
  ReglagesTraitement reglagesTraitement() const;
  OptionsNom optionsNom() const;
  QString memPreSuffix(MasqueNumero& masque, const QString& text, qint64 n) const;
  void texteOption(QLineEdit* f, const QString& kind, QString& memoire, bool passe);
  void masqueOption(QLineEdit* f, MasqueNumero& m, bool coche);
  void champNombre(QLineEdit* f, ChampNombre champ);
  bool masqueNumeroteEnUsage() const;
  static void remettre(QLineEdit* f, const QString& t);
  MemoiresOptions memoires_;
  // Reading a remembered mask goes through the call that sets it.
  mutable MasqueNumero masquePrefix_;
  mutable MasqueNumero masqueSuffix_;
  mutable CarAutorises carAutorisesCache_;
  mutable TableExt tableExt_;  // the application's extension table, as last read

  void Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
  void _CreateControls2();
  void ordreTabulation();

  // The start-up after the first-launch or donation window: the interface
  // opened and the extension table checked, then the start-up completed.
  void ouvrirInterface();
  bool verifListeExt();
  void finirDemarrage();
  // Between the start-up's steps: when a signal or the session's end asked
  // the quit, the start-up goes no further and the window closes, which
  // quits saving nothing (true then).
  bool demarrageInterrompu();
  // The user's list font (App::reglages().IndLstBxFont) on ListBoxFich.
  void appliquerPoliceListe();
  QFont policeListeDesign_;

  void creerBascules();
  void suivreBascules();
  void enregistrerCommandes();
  void basculerFenetre(const Bascule& bascule);
  void jouer(const QString& son);
  // The question of a close while a job of the list runs, and its answer.
  void questionArret();

  QPointer<QNetworkReply> repVerMaJ_;
  QWidget* contenu_ = nullptr;
  AncrageForm* ancrage_ = nullptr;
};
