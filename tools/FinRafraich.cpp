/*
 * Moves the end timer from Rafraichissement to AttenteTimer or AttenteDialogue, then to Fermee.
 * Only an etapeTerminee made during Rafraichissement arms it. Each tic while armed either waits
 * one second for an open dialog or ends the window.
 */
#include "tools/FinRafraich.h"

#include "tools/Rafraich.h"

void FinRafraich::etapeTerminee(const QString& nonMaj) {
  if (etat_ != Etat::Rafraichissement) return;
  nonMaj_ = nonMaj;
  periode_ = PeriodeNormale;
  etat_ = Etat::AttenteTimer;
}

FinRafraich::Action FinRafraich::tic(bool dialogueOuvert) {
  if (!arme()) return Action::Rien;
  if (dialogueOuvert) {
    periode_ = PeriodeAttente;
    etat_ = Etat::AttenteDialogue;
    return Action::Rearmer;
  }
  // Back to its design period and off, as the window closes.
  periode_ = PeriodeNormale;
  etat_ = Etat::Fermee;
  // An empty list of windows not updated closes directly; otherwise the report comes first.
  return nonMaj_.isEmpty() ? Action::Fermer : Action::Rapporter;
}

FinRafraich::Etat FinRafraich::etat() const { return etat_; }

bool FinRafraich::arme() const { return etat_ == Etat::AttenteTimer || etat_ == Etat::AttenteDialogue; }

int FinRafraich::periode() const { return periode_; }

const QString& FinRafraich::nonMaj() const { return nonMaj_; }

DialogueDecrit FinRafraich::rapport() const { return Rafraich::rapportNonMaj(nonMaj_); }
