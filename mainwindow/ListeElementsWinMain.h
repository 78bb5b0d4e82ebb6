#pragma once
// The main list as the element commands see it: its rows and elements
// (FileList), the row refresh and the missing marks of the renaming engine
// (MoteurWinMain), the window and its busy indicator.

#include <QPointer>

#include "elementops/ListeElements.h"

class WinMain;

class ListeElementsWinMain : public ElementOps::ListeElements {
 public:
  explicit ListeElementsWinMain(WinMain* win);

  int nombreRangees() const override;
  std::vector<int> rangeesSelectionnees() const override;
  QString element(int rangee) const override;
  platform::ItemPlace place(int rangee) const override;
  QString cellule(int rangee, int colonne) const override;
  bool manquante(int rangee) const override;
  void marquerManquante(int rangee) override;
  bool rafraichirRevenue(int rangee) override;
  void ecrireColonne2(const std::vector<std::pair<int, QString>>& cellules) override;
  void retirerRangees(const std::vector<int>& rangees) override;
  void ResetListe(bool rangees) override;
  QWidget* fenetre() const override;
  void afficherRoue(bool visible) override;

 private:
  QPointer<WinMain> win_;
};
