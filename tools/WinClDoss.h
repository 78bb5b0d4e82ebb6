#pragma once
// The folder cleaner: the user picks one folder and ticks names in a list
// that always begins with "Icon" + CR and ".DS_Store"; a cleaning run then
// deletes, at every depth below the folder, each item whose whole name is
// ticked (on a worker, with an optional question before each deletion, a
// stop and a report).
//
// One window at a time: made hidden on first use (instance()), destroyed
// when it closes. It keeps nothing between openings: its frame, folder, names
// and option live in the application object's settings, copied in at each
// opening and back at each ordinary closing. It follows the busy state
// itself (Occupation::etatApplique) and tells the main window that it is open
// through the open marker (Occupation::setFenetreOuverte), which sets the
// toggle SegButtWinClDoss; a quit goes through the shared tool-window
// protocol (FermetureOutil).
// Controls are private, each named (objectName) as its member.

#include <QList>
#include <QPointer>
#include <QStringList>

#include "tools/FenetreOutil.h"
#include "tools/cldoss/ThreadNettoi.h"

struct AppReglages;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMimeData;
class QPushButton;
class QTableView;
class QTimer;
class AncrageForm;
class ModeleNomsNettoyage;
class RoueProgression;
class VoileDrag;
template <class Entree, class Resultat>
class Travail;

class WinClDoss : public FenetreOutil {
  Q_OBJECT
 public:
  // The window, made hidden on first use when `creer`; nullptr when none is
  // open and `creer` is false.
  static WinClDoss* instance(bool creer = true);
  ~WinClDoss() override;

  static constexpr int DesignWidth = 420, DesignHeight = 400;  // the form
  static constexpr int MinWidth = 380, MinHeight = 290;        // its smallest size

  // A cleaning run is in progress (from its launch to the end of its report).
  bool NettoiEnCours() const;

  // --- Folder choice -------------------------------------------------------
  void PushButtClDoss_Pressed();
  // A folder dropped or chosen (empty: the folder dialog opens).
  void ActButtDossCl(const QString& item);
  // The path label: `chemin` laid out for the label's width (empty: the last
  // text again); StTextLire is the text last written.
  void StTextEcrire(const QString& chemin);
  static QString StTextLire();
  // The drop veil over that rectangle, hidden when width or height is negative.
  void AffCanvDrag(int left, int top, int width, int height);
  // The drop on the folder group box: exactly one folder (a link is taken
  // for its target).
  void GroupBoxClDoss_DropObject(const QMimeData* donnees);

  // --- Name list -------------------------------------------------------------
  void PushButtAdd_Pressed();
  void PushButtSupp_Pressed();
  // Fin_iNbre -2: the settings' arrays from the list; otherwise their last
  // index (the arrays to the list). DrapRemplir: the list is then filled from
  // the arrays and gives the focus away.
  void FaireTabList(int Fin_iNbre, bool DrapRemplir);

  // --- Cleaning run ------------------------------------------------------------
  void PushButtNettoyer_Pressed();

 signals:
  // A cleaning run has ended and its report was shown (tests, the main window).
  void nettoyageTermine();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  explicit WinClDoss(AppReglages& reglages);
  void CreateControls();
  void Event_Opening();
  void appliquerOccupation(bool libre) override;
  void sauverReglages() override;
  void sansDossier();
  void refuser(const QString& message);
  void L_ThreadNettoi();
  int confirmerSuppression(const QString& chemin);
  void TimerFinNettoi_Action();
  void finirNettoyage();

  // The controls; every objectName is the member's name.
  QWidget* contenu_ = nullptr;
  AncrageForm* ancrage_ = nullptr;
  QTableView* ListboxNoms = nullptr;
  QGroupBox* GroupBoxClDoss = nullptr;
  QPushButton* PushButtClDoss = nullptr;
  QLabel* StTextDossClDoss = nullptr;
  VoileDrag* CanvDrag = nullptr;
  QPushButton* PushButtNettoyer = nullptr;
  QLabel* LabelNettFichs = nullptr;
  QPushButton* PushButtAdd = nullptr;
  QPushButton* PushButtSupp = nullptr;
  QWidget* CanvFocus = nullptr;
  Travail<EntreeNettoyage, ResultatNettoyage>* ThreadNettoi = nullptr;
  RoueProgression* ProgWheelNett = nullptr;
  QTimer* TimerFinNettoi = nullptr;
  QCheckBox* CheckBoxConfSupp = nullptr;

  ModeleNomsNettoyage* modele_ = nullptr;
  QStringList TabLogErr;  // the report of the run that ends
  QStringList laisses_;   // where its deletions left items under private names
};
