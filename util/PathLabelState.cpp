/*
 * Fixes the base size from the label's first write and keeps the last non-empty text, then hands
 * both to mettreEnPage.
 */
#include "util/PathLabelState.h"

MiseEnPageChemin::Resultat EtatLibelleChemin::ecrire(const QString& texte, int largeurLabel, qreal tailleLabel,
                                                    const MiseEnPageChemin::Mesure& mesure) {
  if (tailleBase_ == 0) tailleBase_ = int(tailleLabel);
  if (!texte.isEmpty()) texte_ = texte;
  return MiseEnPageChemin::mettreEnPage(texte_, MiseEnPageChemin::largeurUtile(largeurLabel), tailleBase_, mesure);
}
