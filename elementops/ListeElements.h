#pragma once
// What the commands on the selected rows need of the main list: its rows, the
// element of each row, the cells they read and write, and the renaming
// engine's row refresh. The main window provides it; the commands never see
// the list itself.

#include <QString>

#include "platform/ItemIdentity.h"
#include <utility>
#include <vector>

class QWidget;

namespace ElementOps {

class ListeElements {
 public:
  virtual ~ListeElements() = default;

  virtual int nombreRangees() const = 0;
  // Display positions of the selected rows, ascending.
  virtual std::vector<int> rangeesSelectionnees() const = 0;
  // The element of a row by its row number (native path); empty when removed.
  virtual QString element(int rangee) const = 0;
  // Its item and the folder holding it as they were when the row was added:
  // a command acts only on those same two (platform/PlacedItem.h).
  virtual platform::ItemPlace place(int rangee) const = 0;
  // A cell's text (columns as the list shows them: 1 path, 2 marks, 3 new base name, 4 kind).
  virtual QString cellule(int rangee, int colonne) const = 0;

  // The row is marked missing (its path cell in italics).
  virtual bool manquante(int rangee) const = 0;
  // Marks a row whose element vanished: italics and the missing marks.
  virtual void marquerManquante(int rangee) = 0;
  // A row marked missing whose element is back: the italics go and the
  // engine recomputes the row, its folder and link flags read from disk.
  // True when the row now shows a problem.
  virtual bool rafraichirRevenue(int rangee) = 0;
  // Rewrites column 2 of these rows (one redraw for them all).
  virtual void ecrireColonne2(const std::vector<std::pair<int, QString>>& cellules) = 0;
  // Removes these rows (their elements leave the list), selects the row after
  // the highest one removed, and empties the list's arrays when no row is left.
  virtual void retirerRangees(const std::vector<int>& rangees) = 0;
  // Empties the list's arrays, and its rows with True.
  virtual void ResetListe(bool rangees) = 0;

  // The window that holds the list (parent of the messages that name it).
  virtual QWidget* fenetre() const = 0;
  // Shows or hides the window's busy indicator.
  virtual void afficherRoue(bool visible) = 0;
};

}  // namespace ElementOps
