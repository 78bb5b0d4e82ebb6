#include "elementops/LigneElement.h"

#include "util/ItemPaths.h"

namespace ElementOps {

QString elementEnPlace(const QString& element, const QString& colonne1) {
  const QString e = Fncts::GetItemMoT_f(element, false);
  if (!Fncts::PasNil_Existe_Alias(e, false)) return {};
  const QString chemin = Fncts::AbsPath_f(e, true);
  if (chemin != colonne1) return {};
  const QString refait = Fncts::GetFitemAbsPath(colonne1, false);
  if (refait.isEmpty() || Fncts::AbsPath_f(refait, true) != chemin) return {};
  return e;
}

Colonne2 reparerColonne2(const QString& colonne2, bool verrouille, bool invisible) {
  Colonne2 c;
  c.marque = colonne2.isEmpty() ? QChar() : colonne2.at(0);
  QString visibilite = colonne2.mid(1, 1);
  c.texte = colonne2;
  if ((c.marque == MarqueVerrouille && !verrouille) || (c.marque == MarqueLibre && verrouille)) {
    c.marque = verrouille ? MarqueVerrouille : MarqueLibre;
    c.texte = c.marque + visibilite;
  }
  const bool marqueInvisible = visibilite == MarqueInvisible;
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
