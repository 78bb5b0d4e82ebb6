#pragma once
// A message dialog as a computation describes it, for the window to show with
// Fncts::MyDialogBox after `bips` beeps. Empty cancel or alternate captions
// hide those buttons.

#include <QString>

struct DialogueDecrit {
  QString message;
  QString explication;
  QString action;     // Reponse::Action
  QString annuler;    // Reponse::Annuler
  QString alterne;    // Reponse::Alterne
  qint16 genre = 0;   // Fncts::DialogKind
  qint16 bips = 1;    // beeps before the dialog

  friend bool operator==(const DialogueDecrit&, const DialogueDecrit&) = default;
};
