/*
 * Sets each tool window's controls enabled or not from the free flag D and writes its start
 * button's caption, skipping any null control.
 */
#include "tools/OccupationOutils.h"

#include <QAbstractButton>
#include <QWidget>

#include "texts/Localisation.h"

namespace {
void activer(QWidget* w, bool on) {
  if (w) w->setEnabled(on);
}
void activer(const QList<QWidget*>& ws, bool on) {
  for (QWidget* w : ws) activer(w, on);
}
void legende(QAbstractButton* b, const QString& texte) {
  if (b) b->setText(texte);
}
}  // namespace

namespace OccupationOutils {

void nettoyeur(const Nettoyeur& c, bool D) {
  activer(c.saisies, D);
  legende(c.demarrer, D ? Localisation::Btn_Nettoyer() : Localisation::Btn_Arreter());
}

void alias(const Alias& c, bool D) {
  activer(c.dossier, D);
  activer(c.mode, D);
  // A mode's own option is active only while free and with its mode chosen, so index -1 enables
  // neither box.
  activer(c.vrifExtLnk, D && c.indexMode == 0);
  activer(c.confAlias, D && c.indexMode == 1);
  legende(c.demarrer, D ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter());
}

void permissions(const Permissions& c, bool D) {
  activer(c.saisies, D);
  // Subfolder options need a folder item; unlocking also needs the subfolders box ticked.
  const bool Z = D && c.dossier;
  activer(c.sousDossiers, Z);
  activer(c.deverrouiller, Z && c.sousDossiersCoches);
  legende(c.demarrer, D ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter());
}

}  // namespace OccupationOutils
