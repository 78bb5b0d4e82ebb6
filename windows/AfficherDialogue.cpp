/*
 * Plays the described number of beeps, then shows the message dialog and returns its answer.
 */
#include "windows/AfficherDialogue.h"

#include "util/Sounds.h"
#include "widgets/Dialogs.h"

Fncts::Reponse afficherDialogue(const DialogueDecrit& d, QWidget* parent) {
  Fncts::BeepNbT(d.bips);
  return Fncts::MyDialogBox(d.message, d.explication, d.action, d.annuler, d.alterne, d.genre, parent, true);
}
