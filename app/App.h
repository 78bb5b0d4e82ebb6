#pragma once
// The one application object: program-wide settings restored from and saved to
// the preferences file, state shared by the windows, the menu commands and a
// few shared helpers. Reached from everywhere through App::instance().
//
// Conventions of the fields:
//  - a "file-system item or none" is a QString holding the native absolute
//    path; the empty string is none;
//  - a "date-time or none" is a QDateTime; an invalid (null) QDateTime is none;
//  - window frames are {left, top, width, height}.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class QAction;

class App : public QObject {
  Q_OBJECT

 public:
  // ---- Fields, in their declared order, with their values at creation ----
  std::array<qint16, 4> WExtPos{0, 0, 0, 0};      // frame of WinExt
  QStringList TabExt;                             // extension table: extensions (".txt")
  QStringList TabCreat;                           //   creator codes
  QStringList TabType;                            //   type codes
  bool SortTriListTabExt = false;                 // WinExt list sort direction (true = ascending)
  qint16 ColTriListTabExt = 0;                    // WinExt list sort column
  QString LargeColListTabExt;                     // WinExt list column widths
  QString DerEltSelect;                           // element last chosen or handled (item or none)
  QString CarAutorisesWeb;                        // characters the web purge keeps
  bool AutoCheckUpdt = false;                     // daily automatic update check
  QDateTime DateDuJour;                           // this launch (none at creation)
  QDateTime DateDerLaunch;                        // previous launch (none at creation)
  bool DejaDonne = false;                         // the user said he has donated
  bool FermCalClic = false;                       // date chooser closes on a day click
  QStringList CarFindWeb;                         // web purge: texts replaced...
  QStringList CarReplWeb;                         // ...by these (same count)
  bool DrapOkQuit = false;                        // quitting accepted (not stored)
  bool LaunchedAdmin = false;                     // always false on this platform
  QString DossHashPath;                           // folder last chosen for checksum files
  std::array<qint16, 4> WClDossPos{0, 0, 0, 0};   // frame of WinClDoss
  QList<bool> NomsAnettDrp;                       // cleaning list: ticked flags...
  QStringList NomsAnettTxt;                       // ...and names
  bool WinClConfSupp = false;                     // cleaner asks before each deletion
  QString DossAnett;                              // folder to clean (item or none)
  QPointer<QWidget> FenetrFront;                  // program window activated last (not stored)
  std::array<qint16, 4> WAlDossPos{0, 0, 0, 0};   // frame of WinAlDoss
  QString DossTalias;                             // alias keeper folder (item or none)
  QString FichTalias;                             // alias list file (item or none)
  bool WinAlConfAlias = false;                    // alias keeper asks before each re-creation
  bool WinAlVrifExtLnk = false;                   // alias keeper checks the ".lnk" extension
  QString TnrmCryptHash;                          // algorithm of the checksum button
  QString TspcCryptHash;                          // algorithm of the checksum text files
  std::array<qint16, 3> IndLstBxFont{0, 0, 0};    // font name/size/height indexes of the lists
  std::array<qint16, 4> WRozArovaPos{0, 0, 0, 0}; // frame of WinBtmod
  bool AppNapHighCpu = false;                     // keep full speed during long runs

  // ---- Version data ----
  static inline const QString ShortVersion = QStringLiteral("1.8.0");
  static const QString LongVersion;               // rights notice
  static inline const QString ProductName = QStringLiteral("Brindlemorrow");
  static const QString BuildDate;                 // "2024-02-25 10:52 CET" with no-break spaces

  // ---- The single instance ----
  // Created by the start-up sequence; instance() creates it on first use when
  // nothing did (tests). Never destroyed while the program runs.
  static App* instance();
  static bool exists();
  // Deletes the instance (with its menu actions); the next instance() makes a
  // fresh one. For tests only.
  static void resetInstance();

  // ---- Events ----
  void Event_Opening();                           // UTF-8 for our files, no comparison locale
  void Event_DocumentOpened(const QString& path); // one call per item handed over by the system
  void Event_MenuBarSelected();                   // recomputes every command entry (+ check mark)
  void MajEtatCommandes();                        // the enabled states only (busy change, shortcut)

  // ---- Menu handlers: each reads its entry's enabled state, acts only when
  // enabled and returns true in every case ----
  bool _AppleApropos_Action();
  bool _AideAide_Action();
  bool _AppleVMaJ_Action();
  bool _FichierAddFich_Action();
  bool _FichierStop_Action();
  bool _FichierTraiter_Action();
  bool _FichierAddDoss_Action();
  bool _ApplePrefs_Action();
  bool _AppleDon_Action();
  bool _FichierCopiDoss_Action();
  bool _FichierCopiFile_Action();
  bool _FichierEffFich_Action();
  bool _FichierEffDoss_Action();
  bool _FichierAliasDoss_Action();
  bool _FichierAliasFich_Action();
  bool _FichierS_LinkDoss_Action();
  bool _FichierS_LinkFich_Action();
  bool _FichierAliasSelElts_Action();
  bool _FichierCopiSelElts_Action();
  bool _FichierEffSelElts_Action();
  bool _FichierS_LinkSelElts_Action();
  bool _FichierVisiblFile_Action();
  bool _FichierVisiblDoss_Action();
  bool _WinProgMenu_Action();
  bool _WinClDossMenu_Action();
  bool _FichierInvVisSelElts_Action();
  bool _WinTteFenPplan_Action();
  bool _WinAlDossMenu_Action();
  bool _WinBtmodMenu_Action();

  // Runs the handler registered under a menu entry name; false when the name
  // has no handler.
  bool RunMenuHandler(const QString& entryName);
  // The 29 entry names with a handler, in registration order.
  static QStringList HandlerNames();

  // ---- Shared operations ----
  // Fresh copy of one column (0 extensions, 1 type codes, 2 creator codes) of
  // the built-in extension table; another column: internal-error box, empty list.
  static QStringList RetDefTabExt(int column);
  // Whether text is valid for kind "Nom", "Ext", "TypeCreat", "RechTxt",
  // "RemplTxt" or "PreSuffix"; an unknown kind shows the internal-error box.
  static bool VerifTexte(const QString& text, const QString& kind);
  // Applies the busy state (Fncts::DrapMenu): every window enables its own
  // controls from Occupation::etatApplique, then the menu entries follow.
  void EnableMenuBoutons();
  // Preferences reader and writer (defined by the preferences store).
  bool PrefsCharger();
  void PrefsSauver(bool winClDossShown, bool winAlDossShown, bool winBtmodShown);
  // Grows or shrinks `tab` from last index noDerEltR to last index noDerEltF.
  static QStringList& ModifNbEltsTab(QStringList& tab, int noDerEltF, int noDerEltR);
  // The program's sound volume: apply=false reads it; apply=true stores
  // `volume` (80 when outside 0..100) and applies it to the four sounds.
  static int DefVolSon(int volume, bool apply);
  // Folder where a file or folder dialog opens for `item` (none: DerEltSelect).
  QString RetDefDoss(const QString& item) const;
  // Puts the check mark of the Window menu on the window in front.
  void CheckWinMenu();

  // ---- Hooks for the windows (set at start-up by their owners) ----
  // Access to a window by its name ("WinMain", "WinIcDoss", "WinClDoss",
  // "WinAlDoss", "WinBtmod"): with create=false, the existing instance or
  // nullptr; with create=true the single instance, created when missing.
  // Without a registered access, an existing top-level widget of that
  // objectName is found.
  using WindowAccess = std::function<QWidget*(bool create)>;
  void setWindowAccess(const QString& name, WindowAccess access);
  QWidget* fenetre(const QString& name, bool create = false) const;
  // Modal windows ("WinPrefs", "WinInfos"): show modally, return when closed.
  void setModalWindow(const QString& name, std::function<void()> showModal);
  // Body of an element-operation command (entry names FichierCopiSelElts ...
  // FichierVisiblDoss); without one, the entry stays disabled.
  void setElementCommand(const QString& entryName, std::function<void()> action);
  // Receiver of a batch of opened documents (native paths in arrival order,
  // an empty string for an item that could not be fetched again); without
  // one the batch is kept in PendingOpenDocs and the interface is freed.
  std::function<void(const QStringList&)> OpenDocsReceiver;
  // Whether the drop worker of the main list runs (consistency checks).
  std::function<bool()> DropWorkerRunning;
  QStringList PendingOpenDocs;

  // True when the command of this entry can act at all on this build (its
  // window or receiving call exists); false keeps the entry disabled.
  bool CommandAvailable(const QString& entryName) const;
  // The shared action of an entry (nullptr for an unknown name).
  QAction* MenuAction(const QString& entryName) const;

 signals:
  // Documents handed over by the system are being gathered (the interface
  // has just gone busy for them): the main window shows its wheel.
  void documentsEnCollecte();

 private:
  explicit App(QObject* parent = nullptr);
  ~App() override;
  struct Private;
  Private* d;
};
