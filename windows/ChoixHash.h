#pragma once
// A name chosen in the preferences window's hash pop-up. Without Control it
// becomes the checksum button's algorithm at once. With Control it is meant
// for the special checksum (the checksum text files): the user is told which
// algorithm that one has now, then asked to confirm the change. Either way
// the pop-up then shows the checksum button's algorithm again.
//
//   ChoixHash c(valeurs, nom, controle);
//   while (c.dialogueEnAttente()) c.repondre(show(c.dialogue()));
//   popup->setCurrentIndex(c.indexPopup());

#include "util/Reponse.h"
#include "windows/DialogueDecrit.h"
#include "windows/ValeursPrefs.h"

#include <QString>

class ChoixHash {
 public:
  ChoixHash(ValeursPrefs& valeurs, const QString& nom, bool controle);

  bool dialogueEnAttente() const;
  const DialogueDecrit& dialogue() const;
  // The answer of the dialogue shown. The information's answer does not
  // matter, unless nobody answered it (then nothing follows); "Ok" to the
  // confirmation sets the special hash.
  void repondre(Fncts::Reponse reponse);
  // The pop-up item to show afterwards (-1: an algorithm it does not offer).
  int indexPopup() const;

 private:
  enum class Etape { Info, Confirmation, Fini };
  ValeursPrefs& v_;
  QString nom_;
  Etape etape_ = Etape::Fini;
  DialogueDecrit dialogue_;
};
