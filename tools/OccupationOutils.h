#pragma once
// The busy state on the controls of the three tool windows (folder cleaner,
// alias keeper, batch permissions): what each of them does in its own slot on
// Occupation::etatApplique. Each window hands its own controls; a control it
// does not have is left null and skipped. The start button reads "Arrêter"
// while the interface is busy.

#include <QList>

class QAbstractButton;
class QWidget;

namespace OccupationOutils {

// WinClDoss: the folder, the names list and its buttons, the confirmation box.
struct Nettoyeur {
  QList<QWidget*> saisies;
  QAbstractButton* demarrer = nullptr;
};
void nettoyeur(const Nettoyeur& c, bool libre);

// WinAlDoss: the folder, the mode, the mode's own option (mode 0 checks the
// ".lnk" extension, mode 1 asks before each re-creation).
struct Alias {
  QWidget* dossier = nullptr;
  QWidget* mode = nullptr;
  int indexMode = -1;
  QWidget* vrifExtLnk = nullptr;
  QWidget* confAlias = nullptr;
  QAbstractButton* demarrer = nullptr;
};
void alias(const Alias& c, bool libre);

// WinBtmod: the item, the accounts, the bits, the options; the options of a
// folder only for a folder, "apply inside" only with the subfolders ticked.
struct Permissions {
  QList<QWidget*> saisies;
  bool dossier = false;
  QWidget* sousDossiers = nullptr;
  bool sousDossiersCoches = false;
  QWidget* deverrouiller = nullptr;
  QAbstractButton* demarrer = nullptr;
};
void permissions(const Permissions& c, bool libre);

}  // namespace OccupationOutils
