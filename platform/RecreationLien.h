#pragma once
// Re-creating a symbolic link without ever deleting it before its
// replacement exists: the new link is made under a temporary name of ours
// (TemporaryNames.h) in the same folder, swapped with the old one in one step
// (renameat2 RENAME_EXCHANGE), and the old one, now under the temporary name,
// is removed. Only a symbolic link is ever replaced: a folder, a file or
// anything else stays as it is. On any failure the item stays as it was and
// no temporary is left; a kill between the steps leaves a temporary link
// that a later run removes (its process is gone).

#include <sys/stat.h>

#include <QByteArray>
#include <QByteArrayView>
#include <functional>

#include "platform/ItemIdentity.h"

namespace platform {

// Replaces the symbolic link `nom` of the folder open at dossierFd (an O_PATH
// descriptor will do) by a link holding `cible`. 0 when done, else the
// system's error number: ENOENT (nothing there), EISDIR (a folder), EPERM
// (another kind of item), EAGAIN (the item changed during the swap, put
// back), or the error of the refused step (EACCES for a read-only folder,
// EINVAL where the file system cannot swap two names).
int recreerLienAt(int dossierFd, const QByteArray& nom, const QByteArray& cible);
// The same for the very link `inspecte` (its identity, read when it was
// looked at, before any question about it): another item under its name now,
// another link included, is left as it is (ESTALE), and so is one swapped in
// during the replacement (EAGAIN). Tests: Seams::finalStepHook is called
// first, with `nom`.
int recreerLienAt(int dossierFd, const QByteArray& nom, const QByteArray& cible, const ItemIdentity& inspecte);

// Removes `nom` of the folder open at dossierFd when it is a link left under
// our temporary name by a run that was killed (its process is gone); leaves
// anything else. True when removed.
bool retirerLienAbandonne(int dossierFd, QByteArrayView nom);

// Swaps `nouveau` (an item of ours in the same folder) with `nom`, which
// must still hold the item `avant` (same identity and kind); the item so
// moved under the name `nouveau` is then removed (a link itself, never what
// it leads to). 0 when done, else the system's error number (EAGAIN: `nom`
// held another item, which is put back). On failure `nom` is as it was and
// `nouveau` is left to the caller, unless *perdu is set: the put-back failed
// and `nouveau` holds what was found at `nom`, which must then stay.
int prendrePlaceAt(int dossierFd, const QByteArray& nom, const QByteArray& nouveau, const struct stat& avant,
                   bool* perdu);

namespace detail {
// Tests: called once the new link is made under its temporary name, just
// before it takes the old link's place.
using RecreationHook = std::function<void(const QByteArray& temporaryName)>;
void setRecreationHook(RecreationHook hook);
}  // namespace detail

}  // namespace platform
