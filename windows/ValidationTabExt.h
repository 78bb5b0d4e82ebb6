#pragma once
// The check of the extension table on "Ok", step by step. It takes the
// list's rows in the order shown and runs two sweeps from the last row up:
// first each row alone (its cells must pass the table's rules), then each
// row against the rows above it (VerifCombi). Every fault stops the run on a
// dialog for the window to show; the window hands back the answer and
// mirrors any removed row on its list.
//
//   ValidationTabExt v(rowsOfTheList);
//   while (v.etat() == ValidationTabExt::Etat::Dialogue) {
//     beep v.dialogue().bips times; show v.dialogue();
//     const int retiree = v.repondre(answer);
//     if (retiree >= 0) remove row `retiree` from the list;
//   }
//   Edition: put the type cell of row v.ligneAEditer() (if any) in edit mode, stay open.
//   Terminee: write v.lignes() back (TabExtCalc::ecrireTable), close.

#include "util/Reponse.h"
#include "windows/DialogueDecrit.h"
#include "windows/LigneExt.h"

#include <QList>
#include <QString>

class ValidationTabExt {
 public:
  enum class Etat {
    Dialogue,  // a dialog waits for its answer
    Edition,   // stopped by the edit button: nothing is written, the window stays open
    Terminee   // every row and every pair passed: write the rows back and close
  };

  // titres: the list's header line, titles separated by TAB.
  explicit ValidationTabExt(QList<LigneExt> lignes, const QString& titres);
  // The same with the list's own header line (Localisation::ListBoxExtTitre).
  explicit ValidationTabExt(QList<LigneExt> lignes);

  Etat etat() const { return etat_; }
  // The dialog to show (state Dialogue).
  const DialogueDecrit& dialogue() const { return dialogue_; }
  // The row whose type cell goes into edit mode (state Edition), else -1.
  int ligneAEditer() const { return ligneAEditer_; }
  // The rows as they stand now, removals made.
  const QList<LigneExt>& lignes() const { return lignes_; }

  // The answer to the dialog shown. Returns the index of the row removed from
  // the list, or -1. Does nothing outside the Dialogue state. A dialog nobody
  // answered stops the check as the edit button does, with no row to edit
  // (ligneAEditer() -1).
  int repondre(Fncts::Reponse reponse);

 private:
  void avancer();
  bool chercherLigneFautive();
  bool chercherDoublon();

  QList<LigneExt> lignes_;
  QString entete_;
  Etat etat_ = Etat::Terminee;
  DialogueDecrit dialogue_;
  int ligneAEditer_ = -1;
  int balayage_ = 1;     // 1: rows alone, 2: rows against the rows above
  int n_ = -1;           // row under test
  int ligne1_ = -1;      // second sweep: the row that stays when answer 1 is given
  int ligne2_ = -1;      //   and the row proposed for deletion
};
