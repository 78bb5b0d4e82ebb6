#pragma once
// Display paths built from what a tree walker hands over (a folder's native
// path and a child's name), without asking the system again: the native
// path, a folder's ending with "/" ("/" for the root).

#include <QString>

namespace CheminAffiche {

// A folder's native path without trailing "/" ("/" stays "/").
QString dossierNatif(const QString& dossier);
// The folder's display path: "/x/y/" ("/" for the root).
QString dossier(const QString& dossier);
// The native path of a child of the folder.
QString enfant(const QString& dossier, const QString& nom);
// A child's display path; a folder's ends with "/".
QString enfant(const QString& dossier, const QString& nom, bool estDossier);

}  // namespace CheminAffiche
