#pragma once
// Re-creating a symbolic link without ever deleting it before its
// replacement exists: the new link is made under a temporary name in the same
// folder, swapped with the old one in one step (renameat2 RENAME_EXCHANGE),
// and the old one, now under the temporary name, is removed. Only a symbolic
// link is ever replaced: a folder, a file or anything else stays as it is.
// On any failure the item stays as it was and no temporary is left.

#include <QByteArray>

namespace platform {

// Replaces the symbolic link `nom` of the folder open at dossierFd (an O_PATH
// descriptor will do) by a link holding `cible`. 0 when done, else the
// system's error number: ENOENT (nothing there), EISDIR (a folder), EPERM
// (another kind of item), EAGAIN (the item changed during the swap, put
// back), or the error of the refused step (EACCES for a read-only folder,
// EINVAL where the file system cannot swap two names).
int recreerLienAt(int dossierFd, const QByteArray& nom, const QByteArray& cible);

}  // namespace platform
