#include "mainwindow/PasseMoteur.h"

#include <QPointer>
#include <QTimer>

#include "util/DevMessage.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"
#include "util/Sounds.h"

namespace {
const QString ErreurAuteurs = QStringLiteral("Error ! Please contact the authors.\n");

// The main list's job in the register (a pass or a drop run).
bool traitEnCours() { return Occupation::instance().enCours(Occupation::Travail::Liste); }
void setTraitEnCours(bool v) { Occupation::instance().setEnCours(Occupation::Travail::Liste, v); }
void beep() { Fncts::BeepNbT(1); }
void msgInterne(const QString& texte) { Fncts::MsgBoxDev(texte); }
}  // namespace

PasseMoteur::PasseMoteur(HotePasse* hote, TravailPasse* travail, QTimer* timer, QObject* parent)
    : QObject(parent),
      hote_(hote),
      travail_(travail),
      tranches_(this, PeriodeAttente, timer, nullptr, Occupation::instance().arret()),
      attenteLibre_(new QTimer(this)) {
  attenteLibre_->setSingleShot(true);
  attenteLibre_->setInterval(Tranches::Periode);
  connect(attenteLibre_, &QTimer::timeout, this, &PasseMoteur::reprendreApercu);
}

bool PasseMoteur::interfaceRetenue() const { return !Fncts::DrapMenu && !hote_->listeOccupee(); }

void PasseMoteur::ChangeReglage() {
  if (enCours()) {
    // An option edited while a preview pass runs (its fields stay enabled):
    // the pass starts over with it, so no key typed meanwhile is lost or
    // waits for the old pass. A change made by the program within a slice,
    // during a processing pass or while a pass ends: the new preview follows.
    if (!traitFich_ && !finEnCours_ && !dansTranche_) {
      recommencer();
      return;
    }
    apercuEnAttente_ = true;
    return;
  }
  if (travail_->nombreLignes() > 0) {
    // The list's drop run runs, or a box or a window holds the interface (the
    // drop run's report, say): a pass started under it would have neither spell
    // nor wheel. The preview follows once they are done.
    if (traitEnCours() || interfaceRetenue()) {
      apercuEnAttente_ = true;
      if (!traitEnCours()) attenteLibre_->start();
      return;
    }
    if (hote_->drapTraitFich()) {
      hote_->jouer(QStringLiteral("Whit"));
      hote_->setDrapTraitFich(false);
    }
    L_TimerTrait();
    return;
  }
  if (hote_->drapTraitFich()) {
    beep();
    msgInterne(ErreurAuteurs +
               QStringLiteral("ChangeReglage : List empty then DrapTraitFich should be False !"));
  }
  if (!Fncts::DrapMenu) {
    beep();
    msgInterne(ErreurAuteurs +
               QStringLiteral("ChangeReglage : DrapMenu is False !  Reactivate Menus."));
    hote_->afficherRoue(false);
    setTraitEnCours(false);
    hote_->liberer();
  }
}

void PasseMoteur::ActButtTraiter() {
  Occupation& o = Occupation::instance();
  // Busy, the button reads "Arrêter", also before the spell's job has started.
  if (traitEnCours() || enCours() || o.autreTravail(Occupation::Travail::Liste) || o.sessionSansGenre()) {
    if (!o.arretDemande()) {
      o.arreterTravail();
      hote_->jouer(QStringLiteral("Zoum"));
    }
    return;
  }
  if (!Fncts::DrapMenu) {
    // A dialog or a window holds the interface: nothing runs to stop, and a
    // pass starts only from an idle interface (the menu's "Traiter" is off).
    beep();
    return;
  }
  if (travail_->nombreLignes() > 0 || hote_->majIcFinder()) {
    hote_->setDrapTraitFich(true);
    videListeFin_ = (hote_->memButDelList() == 1) != hote_->altEnfonce();
    reInitReg_ = (hote_->memButResReg() == 2) != hote_->ctrlEnfonce();
    L_TimerTrait();
    return;
  }
  beep();
}

void PasseMoteur::L_TimerTrait() {
  if (enCours()) {
    // Never re-entered: the running pass goes on and a preview follows it.
    apercuEnAttente_ = true;
    return;
  }
  if (traitEnCours())
    msgInterne(ErreurAuteurs + QStringLiteral("ThreadTrait, TraitEnCours should be False."));
  else
    setTraitEnCours(true);
  // A stop asked once the spell had begun (the button read "Arrêter") is this
  // pass's: its first slice takes it. Only a pass that begins the spell finds
  // one left over.
  if (Fncts::DrapMenu && Occupation::instance().arretDemande()) {
    msgInterne(ErreurAuteurs + QStringLiteral("ThreadTrait, ArretUrg should be False."));
    Occupation::instance().effacerArret();
  }
  traitFich_ = hote_->drapTraitFich();
  travail_->debutPasse(traitFich_);
  drapThrAlerte_ = false;
  // Running before the interface is told, so that it knows which kind of pass
  // keeps the option fields enabled.
  tranches_.demarrer();
  if (Fncts::DrapMenu) {
    hote_->occuper();
    hote_->afficherRoue(true);
  }
}

void PasseMoteur::recommencer() {
  travail_->debutPasse(false);
  drapThrAlerte_ = false;
  tranches_.demarrer();
}

int PasseMoteur::nombreElements() { return travail_->nombreLignes(); }

void PasseMoteur::traiterElement(int p) {
  // Rows removed under a running pass are simply not there any more.
  if (p < travail_->nombreLignes() && travail_->traiterPosition(p, traitFich_)) drapThrAlerte_ = true;
}

void PasseMoteur::debutTranche() {
  dansTranche_ = true;
  travail_->debutTranche();
}
void PasseMoteur::finTranche() {
  if (travail_->finTranche()) drapThrAlerte_ = true;
  dansTranche_ = false;
}

void PasseMoteur::arretDemande(int suivant, int nombre) {
  // A stopped preview marks the rows it did not reach.
  travail_->debutTranche();
  if (!traitFich_)
    for (int p = suivant; p < nombre; ++p)
      if (p < travail_->nombreLignes()) travail_->marquerNonAtteinte(p);
  if (travail_->finTranche()) drapThrAlerte_ = true;
}

void PasseMoteur::finTravail() {
  finEnCours_ = true;
  travail_->finPasse();
  if (hote_->roueVisible()) {
    hote_->afficherRoue(false);
  } else {
    msgInterne(ErreurAuteurs +
               QStringLiteral("TimerFinProcess, ProgWheel is not visible, then Timer shouldn't have been launched."));
  }
  setTraitEnCours(false);
  const bool arretee = Occupation::instance().arretDemande();
  const bool problemes = !arretee && drapThrAlerte_;
  bool reset = false;
  if (arretee) {
    beep();
    if (traitFich_) reset = hote_->dialogueArret();
  } else if (drapThrAlerte_) {
    beep();
    if (traitFich_) hote_->dialogueProblemes();
  } else {
    hote_->jouer(QStringLiteral("Bop"));
    if (traitFich_) {
      hote_->dialogueLaisses();
      if (videListeFin_) hote_->resetListe();
      reset = reInitReg_;
    }
  }
  // The refresh window, when asked for, after a pass that was not stopped
  // (the box that asks for it stays unticked on this platform).
  if (!arretee && hote_->majIcFinder()) {
    QPointer<PasseMoteur> moi = this;
    hote_->afficherRafraich([moi, reset, arretee, problemes] {
      if (moi) moi->terminer(reset, arretee, problemes);
    });
    return;
  }
  terminer(reset, arretee, problemes);
}

void PasseMoteur::terminer(bool reset, bool arretee, bool problemes) {
  if (reset) {
    Fncts::AinitProg = false;
    hote_->resetReglages();
    Fncts::AinitProg = true;
  }
  hote_->trierListe();
  finEnCours_ = false;
  if (arretee) {
    hote_->liberer();
    Occupation::instance().effacerArret();
    hote_->viderEltsEnAttente();
    apercuEnAttente_ = false;
  } else if (!hote_->eltsEnAttente()) {
    hote_->liberer();
  } else {
    setTraitEnCours(true);
    // The option fields a preview pass left enabled wait for the drop run.
    hote_->occuper();
    hote_->afficherRoue(true);
    hote_->lancerDrop();
  }
  emit passeTerminee(traitFich_, arretee, problemes);
  reprendreApercu();
}

void PasseMoteur::dropTermine() { reprendreApercu(); }

void PasseMoteur::reprendreApercu() {
  // A pass or the drop run still to end asks again at its own end.
  if (!apercuEnAttente_ || enCours() || traitEnCours()) return;
  if (interfaceRetenue()) {
    attenteLibre_->start();
    return;
  }
  apercuEnAttente_ = false;
  ChangeReglage();
}
