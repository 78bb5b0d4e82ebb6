#pragma once
// Re-creating a symbolic link without ever deleting it before its
// replacement exists: the new link is made under a temporary name in the same
// folder, swapped with the old one in one step (renameat2 RENAME_EXCHANGE),
// and the old one, now under the temporary name, is removed. Only a symbolic
// link is ever replaced: a folder, a file or anything else stays as it is.
// On any failure the item stays as it was and no temporary is left. A file
// written beside a link can take the link's place the same way.

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the symbolic link `nom` of the folder open at dossierFd (an O_PATH
// descriptor will do) by a link holding `cible`. 0 when done, else the
// system's error number: ENOENT (nothing there), EISDIR (a folder), EPERM
// (another kind of item), EAGAIN (the item changed during the swap, put
// back), or the error of the refused step (EACCES for a read-only folder,
// EINVAL where the file system cannot swap two names).
int recreerLienAt(int dossierFd, const QByteArray& nom, const QByteArray& cible);

// Puts the item `nouveau` of the same folder (a file just written under a
// name of our own) in the place of the symbolic link `nom`, which is removed;
// the link's target is never touched. 0 when done, else the system's error
// number as above; on failure `nom` is as it was and `nouveau` is removed.
int remplacerLienAt(int dossierFd, const QByteArray& nom, const QByteArray& nouveau);
// The same from native paths: `nouveau` must be in the folder of `lien`.
int remplacerLien(const QString& lien, const QString& nouveau);

}  // namespace platform
