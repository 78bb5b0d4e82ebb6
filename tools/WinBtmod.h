#pragma once
// The batch-permissions window "RozArova": the user picks one file or folder
// (buttons or a drop on the group box), sees its owner, group and nine
// permission bits, sets what is to change (owner and group from the system's
// accounts, each bit set, cleared or left, unlock, clearing of extended
// attributes and access lists, recursion into a folder), and has the command
// list copied to the clipboard or run.
//
// One instance at a time, made when first shown and ended when a close goes
// through (the next one starts afresh; only its frame and its path label's
// memory stay). The chosen item is never a link: a link chosen in any way is
// replaced by its target, and a run changes that very item or nothing (see
// btmod/ExecutionPerm.h). The account lists are read on a worker, and the
// run step runs on the job runner with the interface busy, stoppable between
// commands. Controls are private, found by objectName; a member of a set is
// "<set>_<index>" ("ChBoxWr_1": the group's write bit).

#include <QList>
#include <QString>
#include <QStringList>

#include "jobs/Travail.h"
#include "platform/PermItem.h"
#include "tools/FenetreOutil.h"
#include "tools/btmod/ExecutionPerm.h"
#include "tools/btmod/ListesComptes.h"

struct AppReglages;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class EtatLibelleChemin;
class RoueProgression;
class VoileDrag;

class WinBtmod : public FenetreOutil {
  Q_OBJECT
  // Read by the busy-state rule of the tool windows (OccupationOutils).
  Q_PROPERTY(bool DpEltPermDoss READ dpEltPermDoss)

 public:
  // The single instance; with creer, made (and opened) when there is none.
  static WinBtmod* instance(bool creer = true);
  ~WinBtmod() override;

  // The form's size; the smallest stored frame that fits a screen.
  static constexpr int Largeur = 424, Hauteur = 420;
  static constexpr int LargeurMin = 64, HauteurMin = 64;

  // The chosen item (native path, never a link), empty while none.
  const QString& eltPerm() const { return EltPerm; }
  bool dpEltPermDoss() const { return DpEltPermDoss; }
  // The names of the rows 1.. of the owner and group menus.
  const QStringList& tabUsers() const { return TabUsers; }
  const QStringList& tabGroups() const { return TabGroups; }
  // The account lists have been read and the menus filled.
  bool comptesCharges() const { return comptesCharges_; }

  // The path label's memory, shared by every instance of the window.
  static EtatLibelleChemin& etatLibelle();

  // Writes the path label (an empty text lays the last one out again).
  void StTextEcrire(const QString& texte);
  // Accepts `item`, or asks for one (folder or file dialog) when it is empty.
  void ActButtEltBm(const QString& item, bool dossier);
  // Both menus on their keep row, the nine boxes indeterminate.
  void InitChBoxRWX();

 signals:
  // The account lists are in the menus.
  void listesComptesPretes();
  // A run of the command list has ended (its failure message, if any, shown).
  void executionTerminee(bool succes);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* cible, QEvent* event) override;

 private:
  explicit WinBtmod(AppReglages& reglages);

  void Layout();
  void CreateControls();
  void Event_Opening();
  void appliquerOccupation(bool libre) override;

  // Choosing the item.
  void PushButtBmDoss_Pressed();
  void PushButtBmFich_Pressed();
  void GroupBoxRozArova_DropObject(QDropEvent* event);
  void AffCanvDrag(int gauche, int haut, int largeur, int hauteur);
  void refuserDepot();
  void activerOptionsDossier();

  // Owner, group and bits.
  void LireUsrGrpPerm(const platform::PermItem& item);
  void selectionnerComptes();
  void PushButtPasUGrwx_Pressed();
  void CheckBoxSsRep_ValueChanged(bool coche);
  void CheckBoxEffXattrs_ValueChanged(bool coche);

  // Account lists.
  void CreerPopupM();
  void comptesLus();

  // The command list and its run.
  void PushButtTrait_Pressed();
  void ChgtUsrGrpPerm(const QString& chemin, bool dossier);
  void executionFinie();

  QCheckBox* caseBit(int bit, int classe) const;

  // Properties of the window.
  QString EltPerm;
  // The item as read when it was chosen: its identity, owner, group and bits.
  platform::PermItem elementLu_;
  bool DpEltPermDoss = false;
  QStringList TabUsers;
  QStringList TabGroups;
  QList<qint64> IdsUsers, IdsGroups;  // the account number of each name

  // The controls; every objectName is the member's name.
  QWidget* contenu_ = nullptr;
  QGroupBox* GroupBoxRozArova = nullptr;
  QPushButton* PushButtBmDoss = nullptr;
  QLabel* StTextDossRozArova = nullptr;
  QPushButton* PushButtBmFich = nullptr;
  VoileDrag* CanvDrag = nullptr;
  QPushButton* PushButtTrait = nullptr;
  QWidget* CanvFocus = nullptr;
  RoueProgression* ProgWheelNett = nullptr;
  QCheckBox* CheckBoxSsRep = nullptr;
  QComboBox* PopMenuUser = nullptr;
  QComboBox* PopMenuGroup = nullptr;
  QLabel* LabelUser = nullptr;
  QLabel* LabelGroup = nullptr;
  QLabel* LabelTous = nullptr;
  QList<QCheckBox*> ChBoxRd, ChBoxWr, ChBoxXc;  // index 0 owner, 1 group, 2 others
  QList<QLabel*> LabelsRwx;                     // LabelUR ... LabelTX
  QCheckBox* CheckBoxEffACL = nullptr;
  QCheckBox* CheckBoxEffXattrs = nullptr;
  QCheckBox* CheckBoxDeVerr = nullptr;
  QPushButton* PushButtPasUGrwx = nullptr;
  QCheckBox* CheckBoxPressPap = nullptr;

  // The item's owner and group, to select once the lists have come.
  QString possesseurLu_, groupeLu_;
  bool comptesAselectionner_ = false;
  bool comptesCharges_ = false;

  Travail<int, Btmod::ListesComptes>* comptes_ = nullptr;
  Travail<Btmod::ListePerm, Btmod::ResultatExecution>* execution_ = nullptr;
};
