#pragma once
// The main window: the element list, the renaming options, the list buttons,
// "Traiter" and the side-window toggles. Every control is a public member
// named as the control, whose objectName is that same name. Frames are in the
// coordinates of the central widget, designed at 820 x 570.

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "prefs/PrefsFenetres.h"

class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTableView;
class QThread;
class QTimer;
class AncrageForm;
class FileList;
class BoutonSegment;
class FlechesHautBas;
class GroupeRadio;
class RoueProgression;

class WinMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit WinMain(QWidget* parent = nullptr);
  ~WinMain() override;

  // The program's single main window (null before it is made or after it is gone).
  static WinMain* instance();

  static constexpr int DesignWidth = 820, DesignHeight = 570;
  static constexpr int MinWidth = 820, MinHeight = 560;

  // The widget that carries every control (the form's coordinate system).
  QWidget* contenu() const { return contenu_; }
  // Anchors of the form, for tests and for code that moves a control.
  AncrageForm* ancrage() const { return ancrage_; }

  // --- Own properties -------------------------------------------------------
  QString MemTextAjExt;
  bool DrapTraitFich = false;
  bool VideListeFin = false;
  quint32 NoElt = 0;
  bool ReInitReg = false;
  QStringList TabElts;        // native path of each row's element (row number - 1)
  QString MemTextArempl;
  QDateTime DateModifFich;
  qint32 AjSec = 0;
  bool DrapThrAlerte = false;
  qint32 AjPSfix = 0;
  QStringList EltsDrop;       // elements waiting for the drop worker
  QStringList TabUpathElts;
  qint16 MemButResReg = 0;
  qint16 MemButDelList = 0;
  QString MemTextArech;
  qint32 ThrPn1 = 0;
  QStringList ThTabFichs;
  bool ThrPd1 = false;
  bool ThErrGen = false;
  bool ThErrDbl = false;
  bool ThErrAlias = false;
  QList<bool> ThTabFalias;
  QList<bool> ThTabFdoss;
  bool ThrPd2 = false;
  qint16 ThrPn2 = 0;
  bool ThrPd3 = false;
  QString DefLargeColListFich;
  bool ThrPd4 = false;
  qint8 MtPSfix = 0;

  // The element list's commands, found by name by the application.
  Q_INVOKABLE void ActButtAddFich(const QString& item);
  Q_INVOKABLE void ActButtAddDoss(const QString& item);
  Q_INVOKABLE void ActButtTraiter();

  // Column widths of ListBoxFich as the form gives them ("*" = the rest, "25%" = a quarter).
  QString ColumnWidths = "40,*,40,25%,60,140,20,0,0,0";
  // Column titles of ListBoxFich, one per column.
  QStringList TitresColonnes;

  // --- Controls of the first builder ----------------------------------------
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
  QTimer* TimerOpenDoc = nullptr;
  QWidget* CanvDrag = nullptr;
  QTimer* TimerVerMaJ = nullptr;
  QPushButton* PushButtPressPapList = nullptr;
  QPushButton* PushButtReordNoList = nullptr;
  QGroupBox* GroupBoxVerrouill = nullptr;
  GroupeRadio* RadGrpVerrouil = nullptr;
  QTimer* TimerQuit = nullptr;
  QTimer* TimerDropElts = nullptr;
  QThread* ThreadDropElts = nullptr;
  FileList* fileList = nullptr;  // the file list: rows, drop run, row commands (mainwindow/filelist)
  class MoteurWinMain* moteur = nullptr;  // the renaming engine: options, passes (mainwindow/engine)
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
  BoutonSegment* SegButtWinClDoss = nullptr;
  QCheckBox* CheckBoxListInvis = nullptr;
  BoutonSegment* SegButtWinAlDoss = nullptr;
  BoutonSegment* SegButtWinBtmod = nullptr;

  // --- What the list, the engine and the side windows provide ----------------
  // Their owners fill these; an empty one falls back to the plain behaviour noted.
  struct Crochets {
    std::function<void(bool)> ResetListe;                       // empty: nothing
    std::function<bool()> VerifListeExt;                        // empty: the table is valid
    std::function<void()> AfficherWinExt;                       // modal extension table editor; empty: nothing
    std::function<void()> ResetReglages;                        // empty: only WinIcDoss's reset
    std::function<QString(const QString&, int)> MemPrefix;     // empty: the field keeps its text
    std::function<QString(const QString&, int)> MemSuffix;
    std::function<void(int)> RedessTxtFdate;                   // empty: nothing
    std::function<bool()> PrefsCharger;                         // empty: App::PrefsCharger
    std::function<void(bool, bool, bool)> PrefsSauver;          // empty: App::PrefsSauver
    std::function<bool()> VrfVerMaJ;                            // reader of the update answer: true = busy
    std::function<void(const QString&, bool)> PlayT;            // sound by name, wait to its end
    std::function<void()> Quitter;                              // empty: QCoreApplication::quit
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
  Q_INVOKABLE void LancerVerMaJ() { EnvoyerVerMaJ(); }
  QString adresseVerMaJ() const;
  bool verMaJEnCours() const { return !repVerMaJ_.isNull(); }
  void URLCnctVerMaJ_ContentReceived(const QString& url, int status, const QByteArray& contenu);
  void URLCnctVerMaJ_Error(int numero, const QString& message);
  void TimerVerMaJ_Action();
  // The closing question: true refuses the close.
  bool Event_CancelClosing(bool appQuitting);
  void TimerQuit_Action();
  // The quit command of the application: goes through the closing protocol.
  void demandeQuitter();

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
  void SegButtWinClDoss_Pressed(int segment);
  void SegButtWinAlDoss_Pressed(int segment);
  void SegButtWinBtmod_Pressed(int segment);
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
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void _CreateControls1();
  void _CreateControls2();
  void ordreTabulation();

  void echecDemarrage(const QString& message);
  QWidget* fenetreLaterale(const char* nom, bool creer) const;
  void basculerFenetre(BoutonSegment* bouton, const char* nom);
  void jouer(const QString& son);

  QPointer<QNetworkReply> repVerMaJ_;
  QString masquePrefix_ = QStringLiteral("::-");  // memorised masks while no engine holds them
  QString masqueSuffix_ = QStringLiteral("-::");
  QWidget* contenu_ = nullptr;
  AncrageForm* ancrage_ = nullptr;
};
