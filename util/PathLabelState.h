#pragma once
// What one tool window's path label keeps between two writes: its base font
// size (read from the label once, so the label's own size changes never feed
// back) and the last text written (so that a resize can lay it out again).
// Each window class keeps one for the whole run, shared by its instances and
// surviving the window's closing; it is never shared between windows.

#include <QString>

#include "util/PathLabelLayout.h"

class EtatLibelleChemin {
 public:
  // Lays `texte` out for a label `largeurLabel` pixels wide whose font is now
  // `tailleLabel` points; an empty `texte` lays the last text out again (and
  // gives an empty label before any text was written).
  MiseEnPageChemin::Resultat ecrire(const QString& texte, int largeurLabel, qreal tailleLabel,
                                    const MiseEnPageChemin::Mesure& mesure);

  // The last text written, as given (no line breaks of the layout).
  const QString& texte() const { return texte_; }
  // The base size in points, 0 before the first write.
  int tailleBase() const { return tailleBase_; }

 private:
  int tailleBase_ = 0;
  QString texte_;
};
