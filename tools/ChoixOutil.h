#pragma once
// The item choice the tool windows share: a Shift-click on a choice button
// reveals the item kept, a plain click asks for a folder starting there.

#include <QString>

namespace ChoixOutil {
// Shows the item kept in the file manager, or one beep when it is gone.
void reveler(const QString& garde);
// The folder dialog, opened at `depart` (AppReglages::dossierDepart of the
// item kept); empty when cancelled.
QString demanderDossier(const QString& depart);
}  // namespace ChoixOutil
