#pragma once
// What a message box gives back: the button a person pressed, or that nobody
// answered. Only a person's answer chooses: a box closed for the user (a quit
// asked by a signal or the session's end, the application's quit, its window
// gone) answers Personne, and its caller then does nothing more, whatever its
// buttons would start (a reset, a delete, a replace, a stop of its own).

namespace Fncts {

enum class Reponse {
  Action,    // the first button
  Annuler,   // the cancel button; Escape and a person's close of the box where it has one
  Alterne,   // the third button
  Aucune,    // Escape or a person's close of a box without a cancel button
  Personne,  // nobody answered: closed by the quit, or asked once a quit nobody answers began
};

}  // namespace Fncts
