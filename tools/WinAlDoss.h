#pragma once
// The alias keeper: in memorise mode it walks the chosen folder tree and
// writes each link whose target lies inside the tree, as two paths relative
// to the folder, into a list file; in restore mode it reads such a file and
// re-creates the listed links that are broken or lead elsewhere, so that they
// lead inside the tree again. The run is a job on its own thread, asks before
// each re-creation when the user wants it, stops on Escape or on its button,
// and ends with a report.
//
// One instance, made on first use (hidden, with its whole form) and destroyed
// when it closes; its settings live in App between openings. It follows the
// busy state itself, and reaches the main window only through App and the
// open marker of the busy object. Controls are private and carry
// their member's name as objectName.

#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "tools/FenetreOutil.h"
#include "tools/aldoss/TravailAlias.h"

struct AppReglages;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class GroupeRadio;
class RoueProgression;
class VoileDrag;

class WinAlDoss : public FenetreOutil {
  Q_OBJECT
 public:
  // The single instance; with create, made (hidden) when missing.
  static WinAlDoss* instance(bool create = true);
  ~WinAlDoss() override;

  static constexpr int Largeur = 520, Hauteur = 235;  // the form, which cannot be resized

  // ---- Folder choice ----
  // Chooses (empty item: the folder dialog) or accepts a folder, shows it and stores it.
  void ActButtDossAl(const QString& item);
  // The path label's writer: an empty text lays the last text out again.
  void StTextEcrire(const QString& texte);

  // ---- The run ----
  void PushButtTraitAlias_Pressed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  explicit WinAlDoss(AppReglages& reglages);

  void construireForme();
  void Event_Opening();
  void appliquerOccupation(bool libre) override;
  void sauverReglages() override;
  void RadGrpAlias_SelectionChanged(int index);
  void PushButtAlDoss_Pressed();
  void PushButtDebug_Pressed();
  void AffCanvDrag(int gauche, int haut, int largeur, int hauteur);
  void GroupBoxAlDoss_DropObject(const QList<QString>& items);
  // The folder is no longer the one picked (or none was): forgotten, with the message.
  void sansDossier();
  void L_ThreadAlias();
  // The confirmation asked by the job before a re-creation (on this thread).
  int TimerConfAlias_Action(const QString& question);
  void ThreadAlias_Termine();
  void TimerFinAlias_Action();
  void finirRun();
  // The run's report, with where its re-creations left items under names
  // the user did not give (util/LaisseSous.h).
  void rapport(const QStringList& lignes, const QStringList& laisses);
  void sauverListe(const QStringList& lignes);

  // ---- The form; every objectName is the member's name ----
  QGroupBox* GroupBoxAlDoss = nullptr;
  QPushButton* PushButtAlDoss = nullptr;
  QLabel* StTextDossAlDoss = nullptr;
  VoileDrag* CanvDrag = nullptr;
  QPushButton* PushButtTraitAlias = nullptr;
  QWidget* CanvFocus = nullptr;
  Travail<EntreeAlias, ResultatAlias>* ThreadAlias = nullptr;
  RoueProgression* ProgWheelAlias = nullptr;
  QTimer* TimerFinAlias = nullptr;
  QCheckBox* CheckBoxVrifExtLnk = nullptr;
  GroupeRadio* RadGrpAlias = nullptr;
  QPushButton* PushButtDebug = nullptr;
  QCheckBox* CheckBoxConfAlias = nullptr;

  // ---- The current run ----
  bool DrapMemRefAl = true;               // memorise (else restore)
  QStringList TxtLogElts;                 // restore: the list file's lines, handed to the job
  std::optional<ResultatAlias> resultat_; // the job's result, until the end has used it
};
