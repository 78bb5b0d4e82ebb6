/*
 * Gives the element commands the main window's list. win_ is a QPointer, so once the window is
 * destroyed, queries answer empty (0, no rows, "") and changes do nothing. Calls that take a row
 * number check it against nombreRangees() first; out-of-range rows give empty, false or no change.
 */
#include "mainwindow/ListeElementsWinMain.h"

#include "mainwindow/MoteurWinMain.h"
#include "mainwindow/WinMain.h"
#include "mainwindow/filelist/FileList.h"

ListeElementsWinMain::ListeElementsWinMain(WinMain* win) : win_(win) {}

int ListeElementsWinMain::nombreRangees() const { return win_ ? win_->fileList()->modele()->nbRangees() : 0; }

std::vector<int> ListeElementsWinMain::rangeesSelectionnees() const {
  return win_ ? win_->fileList()->rangeesSelectionnees() : std::vector<int>{};
}

QString ListeElementsWinMain::element(int rangee) const { return win_ ? win_->fileList()->eltDeRangee(rangee) : QString(); }
platform::ItemPlace ListeElementsWinMain::place(int rangee) const {
  return win_ ? win_->fileList()->placeDeRangee(rangee) : platform::ItemPlace();
}

QString ListeElementsWinMain::cellule(int rangee, int colonne) const {
  // The range check also covers a null win_, since nombreRangees() is then 0.
  if (rangee < 0 || rangee >= nombreRangees()) return {};
  return win_->fileList()->modele()->celluleTexte(rangee, colonne);
}

bool ListeElementsWinMain::manquante(int rangee) const {
  return rangee >= 0 && rangee < nombreRangees() && win_->fileList()->modele()->rangee(rangee).manquant;
}

void ListeElementsWinMain::marquerManquante(int rangee) {
  // Goes through the engine's row work, which sets the missing flag and also fills the row's
  // columns with the missing marks.
  if (rangee >= 0 && rangee < nombreRangees()) win_->moteur()->lignes()->marquerManquante(rangee);
}

bool ListeElementsWinMain::rafraichirRevenue(int rangee) {
  if (rangee < 0 || rangee >= nombreRangees()) return false;
  // The engine's row refresh: a row that was missing takes its marks from the disk again.
  return win_->moteur()->lignes()->traiterPosition(rangee, false);
}

// Out-of-range pairs are skipped. The writes between debutLot and finLot reach the view as one
// notification.
void ListeElementsWinMain::ecrireColonne2(const std::vector<std::pair<int, QString>>& cellules) {
  if (!win_) return;
  FileListModel* m = win_->fileList()->modele();
  m->debutLot();
  for (const auto& [rangee, texte] : cellules)
    if (rangee >= 0 && rangee < m->nbRangees()) m->setCelluleTexte(rangee, FileListRow::ColVerr, texte);
  m->finLot();
}

void ListeElementsWinMain::retirerRangees(const std::vector<int>& rangees) {
  if (win_) win_->fileList()->retirerRangees(rangees);
}

void ListeElementsWinMain::ResetListe(bool rangees) {
  if (win_) win_->fileList()->ResetListe(rangees);
}

QWidget* ListeElementsWinMain::fenetre() const { return win_; }

void ListeElementsWinMain::afficherRoue(bool visible) {
  if (win_) win_->moteur()->afficherRoue(visible);
}
