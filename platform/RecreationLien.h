#pragma once
// Re-creating a symbolic link without ever deleting it before its
// replacement exists: the new link is made under a temporary name of ours
// (TemporaryNames.h) in the same folder and takes the old one's place
// (NewItems.h, takePlaceAt: swapped with it in one step where the file system
// can, else the old link linked beside its name until the new one stands),
// and the old one is removed. Only a symbolic link is ever replaced:
// a folder, a file or anything else stays as it is. On any failure the item
// stays as it was and no temporary is left; a kill between the steps leaves
// a temporary link that a later run removes (its process is gone), or the
// old link beside its name.
// The alias keeper writes relative targets (cibleRelative) and reads each
// link back (lienRelu): sshfs, for one, will not read a target that is
// absolute or begins with "..".

#include <QByteArray>
#include <QByteArrayView>

#include "platform/ItemIdentity.h"

namespace platform {

// Replaces the symbolic link `nom` of the folder open at dossierFd (an O_PATH
// descriptor will do) by a link holding `cible`. 0 when done, else the
// system's error number: ENOENT (nothing there), EISDIR (a folder), EPERM
// (another kind of item), EAGAIN (the item changed during the swap, put
// back), or the error of the refused step (EACCES for a read-only folder).
int recreerLienAt(int dossierFd, const QByteArray& nom, const QByteArray& cible);
// The same for the very link `inspecte` (its identity, read when it was
// looked at, before any question about it): another item under its name now,
// another link included, is left as it is (ESTALE), and so is one swapped in
// during the replacement (EAGAIN). Tests: Seams::finalStepHook is called
// first, with `nom`. *laisse (when given): the name in the folder of an item
// that had to stay under a name the user did not give (NewItems.h,
// takePlaceAt), on success too; empty otherwise.
int recreerLienAt(int dossierFd, const QByteArray& nom, const QByteArray& cible, const ItemIdentity& inspecte,
                  QByteArray* laisse = nullptr);

// The text a link of the folder `dossierLien` holds to lead to `cible`: the
// path of cible from that folder ("." for the folder itself, "../x" for a
// sibling x). Both absolute paths of bytes (any byte but "/" and NUL is a
// name's) without "." or ".." names; doubled and trailing "/" are ignored.
QByteArray cibleRelative(QByteArrayView dossierLien, QByteArrayView cible);

// True when the link `nom` of the folder open at dossierFd reads back as
// exactly `attendu`.
bool lienRelu(int dossierFd, const QByteArray& nom, QByteArrayView attendu);

// Removes `nom` of the folder open at dossierFd when it is a link left under
// our temporary name by a run that was killed (its process is gone); leaves
// anything else. True when removed.
bool retirerLienAbandonne(int dossierFd, QByteArrayView nom);

}  // namespace platform
