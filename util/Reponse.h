#pragma once
// What a message box gives back: the button a person pressed, or that nobody
// answered. Only a person's answer chooses: a box closed for the user (a quit
// asked by a signal or the session's end, the application's quit, its window
// gone) answers Personne, and its caller then does nothing more, whatever its
// buttons would start (a reset, a delete, a replace, a stop of its own).
// A person's close of the box in its title bar pressed no button: Aucune,
// whatever buttons the box has; the caller does what it does when no button
// was pressed, never what its cancel button does.

namespace Fncts {

enum class Reponse {
  Action,    // the first button
  Annuler,   // the cancel button; Escape where the box has one
  Alterne,   // the third button
  Aucune,    // no button: a person's close in the title bar, or Escape without a cancel button
  Personne,  // nobody answered: closed by the quit, or asked once a quit nobody answers began
};

}  // namespace Fncts
