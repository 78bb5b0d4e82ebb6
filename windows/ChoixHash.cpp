/*
 * Sets the checksum button's algorithm directly when the hash choice is made without Control. With
 * Control, it steps through at most two dialogs instead. The caller shows dialogue() and passes
 * each answer to repondre until dialogueEnAttente() is false. The special hash changes only when
 * the confirmation gets the action answer.
 */
#include "windows/ChoixHash.h"

#include "texts/Localisation.h"
#include "util/FracTexte.h"
#include "windows/PrefsCalc.h"

ChoixHash::ChoixHash(ValeursPrefs& valeurs, const QString& nom, bool controle) : v_(valeurs), nom_(nom) {
  if (!controle) {
    // No dialog: etape_ stays Fini, so dialogueEnAttente() is false at once.
    v_.tnrmCryptHash = nom;
    return;
  }
  etape_ = Etape::Info;
  dialogue_.message = Fncts::FracRemplir(Localisation::Txt_InfoSpecHash(), {v_.tspcCryptHash});
  dialogue_.action = Localisation::Btn_Ok();
  dialogue_.genre = 0;
  dialogue_.bips = 0;
}

bool ChoixHash::dialogueEnAttente() const { return etape_ != Etape::Fini; }

const DialogueDecrit& ChoixHash::dialogue() const { return dialogue_; }

void ChoixHash::repondre(Fncts::Reponse reponse) {
  switch (etape_) {
    case Etape::Info:
      // Nobody answered: no confirmation follows.
      if (reponse == Fncts::Reponse::Personne) {
        etape_ = Etape::Fini;
        break;
      }
      etape_ = Etape::Confirmation;
      // The description is reset so that nothing from the information dialog carries into the
      // confirmation.
      dialogue_ = DialogueDecrit{};
      dialogue_.message = Fncts::FracRemplir(Localisation::Txt_ModifSpecHash(), {nom_});
      dialogue_.action = Localisation::Btn_Ok();
      dialogue_.annuler = Localisation::Btn_Annuler();
      dialogue_.genre = 1;
      dialogue_.bips = 0;
      break;
    case Etape::Confirmation:
      if (reponse == Fncts::Reponse::Action) v_.tspcCryptHash = nom_;
      etape_ = Etape::Fini;
      break;
    case Etape::Fini:
      break;
  }
}

int ChoixHash::indexPopup() const { return PrefsCalc::indexHash(v_.tnrmCryptHash); }
