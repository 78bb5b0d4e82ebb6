#pragma once
// The pass driver: preview and processing passes over the main list, in time
// slices on the interface thread (the shared slice runner, 500 ms polls while
// a dialog is open or a stop is pending), the stop request, the end-of-pass
// outcomes and the hand-over of queued elements to a drop run. The row work
// is TravailPasse's; what the window does is the host's.

#include <QObject>
#include <QString>
#include <functional>

#include "jobs/Tranches.h"
#include "mainwindow/TravailPasse.h"

class QTimer;

// The main window's services to a pass: its settings, its busy spell and
// wheel, its sounds, keys and dialogs, the list's order and queue. The job
// register, the beeps and the internal-check box are reached directly.
class HotePasse {
 public:
  virtual ~HotePasse() = default;
  virtual bool drapTraitFich() const = 0;
  virtual void setDrapTraitFich(bool v) = 0;
  virtual int memButDelList() const = 0;
  virtual int memButResReg() const = 0;
  virtual bool majIcFinder() const = 0;

  // The main list's busy spell: starts it (or applies it again for the next
  // job of the spell), and ends it (idle, no stop pending, the focus back).
  virtual void occuper() = 0;
  virtual void liberer() = 0;
  // The spell is on: begun by an entry of elements, or by a pass or a drop run.
  virtual bool listeOccupee() const = 0;
  virtual void afficherRoue(bool v) = 0;
  virtual bool roueVisible() const = 0;
  virtual void jouer(const QString& son) = 0;
  // End dialog of a stopped processing pass: true only when a person pressed
  // its reset button (a box nobody answered, the quit's, resets nothing).
  virtual bool dialogueArret() = 0;
  // End dialog of a processing pass with problems.
  virtual void dialogueProblemes() = 0;
  // End of a processing pass without problems: what stays under names the
  // user did not give (what killed runs left in its folders), in a box of
  // its own; nothing when nothing stays.
  virtual void dialogueLaisses() {}
  virtual void resetListe() = 0;
  virtual void resetReglages() = 0;
  // The list in the order an idle list shows (the pass has ended).
  virtual void trierListe() = 0;
  virtual bool eltsEnAttente() const = 0;
  virtual void viderEltsEnAttente() = 0;
  // Starts the drop run on the queued elements (the interface is already busy:
  // the spell goes on into the run, which ends it).
  virtual void lancerDrop() = 0;
  // The refresh window that follows a pass when majIcFinder(): the pass
  // ends from `apres`, once the window has closed.
  virtual void afficherRafraich(std::function<void()> apres) { apres(); }
  virtual bool altEnfonce() const = 0;
  virtual bool ctrlEnfonce() const = 0;
};

class PasseMoteur : public QObject, private TravailEnTranches {
  Q_OBJECT
 public:
  // timer: the window's TimerTrait (made single-shot here); null makes one.
  PasseMoteur(HotePasse* hote, TravailPasse* travail, QTimer* timer = nullptr, QObject* parent = nullptr);

  // Asks for a preview pass: queued while a pass or a drop run of the list
  // runs, or while a dialog or a window holds the interface.
  void ChangeReglage();
  // "Traiter": starts a processing pass from an idle interface, or requests a
  // stop while a job runs.
  void ActButtTraiter();
  // Starts a pass of the kind DrapTraitFich gives.
  void L_TimerTrait();
  // One slice of the running pass.
  void TimerTrait_Action() { tranches_.tranche(); }
  // A drop run of the list has ended: the preview asked for meanwhile runs.
  void dropTermine();

  // From the launch until the end of the pass is reported and the list sorted.
  bool enCours() const { return tranches_.enCours() || finEnCours_; }
  bool passeTraitement() const { return traitFich_; }
  // A preview pass runs: the renaming options stay editable, and an edit starts it over.
  bool apercuEnCours() const { return tranches_.enCours() && !traitFich_; }
  // A preview was asked for and waits for the running job or for the interface.
  bool apercuEnAttente() const { return apercuEnAttente_; }
  bool drapThrAlerte() const { return drapThrAlerte_; }
  bool videListeFin() const { return videListeFin_; }
  bool reInitReg() const { return reInitReg_; }
  int thrPn1() const { return tranches_.suivant(); }
  int periode() const { return tranches_.periode(); }
  QTimer* timer() const { return tranches_.minuterie(); }

  static constexpr int PeriodeAttente = 500;

 signals:
  // Emitted when a pass has ended (after the hand-over of queued elements).
  void passeTerminee(bool traitement, bool arretee, bool problemes);

 private:
  // The slices of a pass.
  int nombreElements() override;
  void traiterElement(int p) override;
  void debutTranche() override;
  void finTranche() override;
  void arretDemande(int suivant, int nombre) override;
  void finTravail() override;
  // The end of a pass after its outcome (and the refresh window).
  void terminer(bool reset, bool arretee, bool problemes);
  // The running preview pass starts over from the first row, with the options as they are now.
  void recommencer();
  // A dialog, a modal window or another job holds the interface, not the list's spell:
  // a pass started now would run without its wheel and the interface it owns.
  bool interfaceRetenue() const;
  // The preview asked for meanwhile, once nothing of the list runs and the interface is free.
  void reprendreApercu();

  HotePasse* hote_;
  TravailPasse* travail_;
  Tranches tranches_;
  QTimer* attenteLibre_;  // looks again for a free interface, at the slices' pace
  bool traitFich_ = false;
  bool finEnCours_ = false;
  bool drapThrAlerte_ = false;
  bool videListeFin_ = false;
  bool reInitReg_ = false;
  bool apercuEnAttente_ = false;
  bool dansTranche_ = false;
};
