#pragma once
// The one application object: the program-wide settings (one value,
// AppReglages) and the runtime state shared by the windows, the menu commands
// and a few shared helpers. Reached from everywhere through App::instance().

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
#include <optional>

#include "app/AppReglages.h"
#include "app/CommandesMenu.h"

struct OutilFenetre;
class SessionTravail;

class QAction;
class QPoint;

class App : public QObject {
  Q_OBJECT

 public:
  // ---- The settings (restored from and saved to the preferences file) ----
  AppReglages& reglages() { return reglages_; }
  const AppReglages& reglages() const { return reglages_; }

  // ---- Runtime state (not stored) ----
  bool DrapOkQuit = false;        // quitting accepted
  bool LaunchedAdmin = false;     // always false on this platform
  QPointer<QWidget> FenetrFront;  // program window activated last

  // ---- Version data ----
  static inline const QString ShortVersion = QStringLiteral("1.8.0");
  static const QString LongVersion;               // copyright and authors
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

  // ---- Menu commands ----
  // The commands registered under their entry names (the owners register
  // their own; an entry without one stays disabled).
  CommandesMenu& commandesMenu();
  // Runs a command entry as its menu item does: only when the entry is
  // enabled, and true in every case; false when the name is no command entry.
  bool RunMenuHandler(const QString& entryName);
  // The command entries, in the order the program first registered them, then
  // the registered tool windows' Window menu entries.
  static QStringList HandlerNames();

  // ---- Shared operations ----
  // Fresh copy of one column (0 extensions, 1 type codes, 2 creator codes) of
  // the built-in extension table; another column: internal-error box, empty list.
  static QStringList RetDefTabExt(int column);
  // Whether text is valid for kind "Nom", "Ext", "TypeCreat", "RechTxt",
  // "RemplTxt" or "PreSuffix"; an unknown kind shows the internal-error box.
  static bool VerifTexte(const QString& text, const QString& kind);
  // Preferences reader and writer (defined by the preferences store).
  bool PrefsCharger();
  // How a failed write is told: the internal-error box (a quit, where a
  // quit nobody answers says it on standard error instead), or only that
  // line (a session save: nobody may be there, and the session manager waits
  // for the program's answer).
  enum class EchecPrefs { Boite, Ligne };
  // `ouverts`: the tool windows open at the quit.
  void PrefsSauver(const QList<const OutilFenetre*>& ouverts, EchecPrefs echec = EchecPrefs::Boite);
  // Grows or shrinks `tab` from last index noDerEltR to last index noDerEltF.
  static QStringList& ModifNbEltsTab(QStringList& tab, int noDerEltF, int noDerEltR);
  // The program's sound volume: apply=false reads it; apply=true stores
  // `volume` (80 when outside 0..100) and applies it to the four sounds.
  static int DefVolSon(int volume, bool apply);
  // Folder where a file or folder dialog opens for `item` (none: DerEltSelect).
  QString RetDefDoss(const QString& item) const;
  // Puts the check mark of the Window menu on the window in front.
  void CheckWinMenu();

  // ---- The windows, registered at start-up (demarrage/Demarrage.cpp) ----
  // A tool window: its access, its Window menu entry and its check mark.
  void enregistrerOutil(const OutilFenetre& outil);
  const QList<OutilFenetre>& outils() const;
  // Access to a window by its name ("WinMain", "WinIcDoss", a tool window's
  // name): with create=false, the existing instance or
  // nullptr; with create=true the single instance, created when missing.
  // Without a registered access, an existing top-level widget of that
  // objectName is found.
  using WindowAccess = std::function<QWidget*(bool create)>;
  void setWindowAccess(const QString& name, WindowAccess access);
  QWidget* fenetre(const QString& name, bool create = false) const;
  // Modal windows: "WinPrefs", "WinInfos" (About), "WinInfosDon" (About as
  // the donation reminder), "WinExt" (the extension table editor), "WinRafr"
  // (the refresh window after a pass). setModalWindow registers a call that
  // returns when the window is closed; setModalOpener one that opens the
  // window without a nested event loop and runs `apres` once it has closed.
  // montrerModale shows it and runs `apres` after the close (at once for a
  // window this program does not have).
  using OuvertureModale = std::function<void(std::function<void()> apres)>;
  void setModalWindow(const QString& name, std::function<void()> showModal);
  void setModalOpener(const QString& name, OuvertureModale ouvrir);
  bool aModale(const QString& name) const;
  void montrerModale(const QString& name, std::function<void()> apres = {});
  // The date and time chooser (WinCalend.GetDate): opens at `position` on
  // `initiale`, closes on a click on a day when `fermeClic`; the date the
  // user confirmed, or nothing when cancelled (or without a chooser).
  using ChoixDate =
      std::function<std::optional<QDateTime>(const QDateTime& initiale, bool fermeClic, const QPoint& position)>;
  void setChoixDate(ChoixDate choix);
  bool aChoixDate() const;
  std::optional<QDateTime> choisirDate(const QDateTime& initiale, bool fermeClic, const QPoint& position);
  // Receiver of a batch of opened documents (native paths in arrival order,
  // an empty string for an item that could not be fetched again); without
  // one the batch is kept in PendingOpenDocs and the interface is freed.
  std::function<void(const QStringList&)> OpenDocsReceiver;
  // The busy spell of the documents being gathered, for the receiver to carry
  // on into the job it starts on them (nothing once taken or when none).
  std::optional<SessionTravail> prendreCollecte();
  // Whether the drop worker of the main list runs (consistency checks).
  std::function<bool()> DropWorkerRunning;
  // A tool window asked to close by the application's quit before the quit
  // was accepted: the main window's quit protocol starts (its quit timer).
  std::function<void()> DemandeQuitter;
  // A quit a person asks ("Quitter", a quit key in any window, a box's or a
  // modal window's included): the main window's closing protocol answers it
  // as the window manager's close of that window (the main window sets it).
  // Empty: the main window is closed, or without one every window.
  std::function<void()> DemandeFermeture;
  // That quit: "Quitter" and Fncts::DemanderQuitter come here.
  void quitter();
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
  // The user confirmed another list font (reglages().IndLstBxFont): the
  // windows with a list apply it.
  void policeListeChangee();

 private:
  explicit App(QObject* parent = nullptr);
  void enregistrerCommandes();
  void suivreMenu();
  AppReglages reglages_;
  ~App() override;
  struct Private;
  Private* d;
};
