#pragma once
// The refresh window's end timer TimerFinRafraich, as a state machine the
// window drives. The refresh step's result reaches the interface thread
// (queued), which arms the timer for 100 ms; each firing either re-arms it
// for one second while a dialog of the program is open, or ends the window,
// with the report first when some windows were not updated.
//
//   fin.etapeTerminee(resultat);   timer->start(fin.periode());
//   on timeout: switch (fin.tic(Fncts::DrapDiagBox)) {
//     case Rearmer:   timer->start(fin.periode()); break;
//     case Rapporter: show(fin.rapport()); close(); break;
//     case Fermer:    close(); break;
//     case Rien:      break; }

#include "windows/DialogueDecrit.h"

#include <QString>

class FinRafraich {
 public:
  static constexpr int PeriodeNormale = 100;   // ms
  static constexpr int PeriodeAttente = 1000;  // ms, while a dialog is open

  enum class Etat { Rafraichissement, AttenteTimer, AttenteDialogue, Fermee };
  enum class Action { Rien, Rearmer, Rapporter, Fermer };

  // The refresh step has ended with these names of windows left without
  // update: the timer is armed, single shot, for PeriodeNormale. Only the
  // first call counts.
  void etapeTerminee(const QString& nonMaj);

  // The timer fired (single shot: it is off again). A firing while it was
  // not armed does nothing.
  Action tic(bool dialogueOuvert);

  Etat etat() const;
  bool arme() const;
  int periode() const;           // the timer's period now
  const QString& nonMaj() const;
  DialogueDecrit rapport() const;

 private:
  Etat etat_ = Etat::Rafraichissement;
  int periode_ = PeriodeNormale;
  QString nonMaj_;
};
