#pragma once
// The busy state on the controls of the three tool windows (folder cleaner,
// alias keeper, batch permissions): what each of them does in its own slot on
// Occupation::etatApplique. Controls are found by their objectName inside the
// window itself; a control the window does not have is skipped. The start
// button reads "Arrêter" while the interface is busy.

class QWidget;

namespace OccupationOutils {
// WinClDoss: the folder, the names list and its buttons, the confirmation box.
void nettoyeur(QWidget& fenetre, bool libre);
// WinAlDoss: the folder, the mode, the mode's own option.
void alias(QWidget& fenetre, bool libre);
// WinBtmod: the item, the accounts, the bits, the options of a folder.
void permissions(QWidget& fenetre, bool libre);
}  // namespace OccupationOutils
