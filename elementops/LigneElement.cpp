/*
 * Repairs or switches the lock and visibility marks of column 2 as pure functions of the cell text
 * and the element's state.
 */
#include "elementops/LigneElement.h"

namespace ElementOps {

Colonne2 reparerColonne2(const QString& colonne2, bool verrouille, bool invisible) {
  Colonne2 c;
  c.marque = colonne2.isEmpty() ? QChar() : colonne2.at(0);
  QString visibilite = colonne2.mid(1, 1);
  c.texte = colonne2;
  // Only a lock mark that contradicts the state is replaced; any other first character, such as
  // "?", is kept.
  if ((c.marque == MarqueVerrouille && !verrouille) || (c.marque == MarqueLibre && verrouille)) {
    c.marque = verrouille ? MarqueVerrouille : MarqueLibre;
    c.texte = c.marque + visibilite;
  }
  const bool marqueInvisible = visibilite == MarqueInvisible;
  // Example: "☐⌷" for a visible element becomes "☐", and "☑" for an invisible one becomes "☑⌷".
  if (marqueInvisible != invisible || (!invisible && !visibilite.isEmpty()))
    c.texte = invisible ? c.marque + QString(MarqueInvisible) : QString(c.marque);
  c.change = c.texte != colonne2;
  return c;
}

QString colonne2Visibilite(const QString& colonne2, bool invisible) {
  const QString premier = colonne2.left(1);
  return invisible ? premier + MarqueInvisible : premier;
}

}  // namespace ElementOps
