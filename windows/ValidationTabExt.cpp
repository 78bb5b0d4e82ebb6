/*
 * Runs the extension table's check as a state machine that can be resumed. The constructor puts n_
 * on the last row and calls avancer. avancer finishes the lone-row sweep, then restarts n_ for the
 * pair sweep. Each search loop stops on the first fault, fills dialogue_ and sets the Dialogue
 * state. repondre applies the answer by removing a row or recording the row to edit, steps n_ up
 * one row and calls avancer again. n_ and balayage_ are the only cursor, shared by both sweeps and
 * by repondre.
 */
#include "windows/ValidationTabExt.h"

#include "texts/Localisation.h"
#include "windows/TabExtCalc.h"

ValidationTabExt::ValidationTabExt(QList<LigneExt> lignes, const QString& titres)
    : lignes_(std::move(lignes)), entete_(TabExtCalc::texteEntete(titres)) {
  // On an empty list n_ is -1, so neither loop runs and the state is Terminee at once.
  n_ = int(lignes_.size()) - 1;
  avancer();
}

ValidationTabExt::ValidationTabExt(QList<LigneExt> lignes)
    : ValidationTabExt(std::move(lignes), Localisation::ListBoxExtTitre()) {}

void ValidationTabExt::avancer() {
  // balayage_ never goes back to 1, so each resume from repondre in the second sweep skips the
  // lone-row checks.
  if (balayage_ == 1) {
    if (chercherLigneFautive()) return;
    balayage_ = 2;
    n_ = int(lignes_.size()) - 1;
  }
  if (chercherDoublon()) return;
  etat_ = Etat::Terminee;
  dialogue_ = {};
}

bool ValidationTabExt::chercherLigneFautive() {
  for (; n_ >= 0; --n_) {
    const LigneExt& l = lignes_.at(n_);
    if (TabExtCalc::ligneConforme(l)) continue;
    etat_ = Etat::Dialogue;
    dialogue_ = {};
    dialogue_.message = Localisation::Txt_CombiPasConf() + entete_ + QString(6, QLatin1Char(' ')) +
                        TabExtCalc::texteLigne(l);
    dialogue_.action = Localisation::Btn_Supp();
    dialogue_.annuler = Localisation::Btn_Edit();
    return true;
  }
  return false;
}

bool ValidationTabExt::chercherDoublon() {
  for (; n_ >= 0; --n_) {
    const LigneExt& l = lignes_.at(n_);
    // A negative result means no earlier-indexed row clashes with row n_; otherwise it is that
    // row's index.
    const int a = TabExtCalc::VerifCombi(l, lignes_, n_);
    if (a < 0) continue;
    const bool deuxiemeSupprimee = TabExtCalc::Proposition(l, lignes_.at(a));
    ligne1_ = deuxiemeSupprimee ? n_ : a;
    ligne2_ = deuxiemeSupprimee ? a : n_;
    etat_ = Etat::Dialogue;
    dialogue_ = {};
    dialogue_.message = Localisation::Txt_CombiExisteDeja() + entete_ + QStringLiteral("1-   ") +
                        TabExtCalc::texteLigne(lignes_.at(ligne1_));
    dialogue_.explication = QStringLiteral(" 2-     ") + TabExtCalc::texteLigne(lignes_.at(ligne2_));
    dialogue_.action = Localisation::Btn_Supp() + QStringLiteral(" 2");
    dialogue_.annuler = Localisation::Btn_Edit();
    dialogue_.alterne = Localisation::Btn_Supp() + QStringLiteral(" 1");
    return true;
  }
  return false;
}

int ValidationTabExt::repondre(Fncts::Reponse reponse) {
  if (etat_ != Etat::Dialogue) return -1;
  int retiree = -1;
  if (reponse == Fncts::Reponse::Personne) {
    // Nobody answered: no row removed, none put in edit mode, nothing written.
  } else if (balayage_ == 1) {
    // In the first sweep Action removes the faulty row; any other answer puts that row up for
    // editing.
    if (reponse == Fncts::Reponse::Action) retiree = n_;
    else ligneAEditer_ = n_;
  } else {
    if (reponse == Fncts::Reponse::Action) retiree = ligne2_;
    else if (reponse == Fncts::Reponse::Alterne) retiree = ligne1_;
    else ligneAEditer_ = ligne2_;
  }
  // Personne ends here too, with ligneAEditer_ still -1.
  if (retiree < 0) {
    etat_ = Etat::Edition;
    dialogue_ = {};
    return -1;
  }
  // The index returned is the same one the window removes from its list, so both lists keep the
  // same order.
  lignes_.removeAt(retiree);
  // The next row up; when the removed row was above the row under test, the
  // latter has moved up to that index and is tested again.
  --n_;
  avancer();
  return retiree;
}
