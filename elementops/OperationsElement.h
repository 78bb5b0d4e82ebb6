#pragma once
// Operations on one element that are not a plain platform call: the
// shortcut or symbolic link made in a chosen folder, the delete that keeps
// where it left an item. (Copy and the hidden flag are
// platform::CopyDestination::copy and platform::switchHidden.)

#include <QString>
#include <QStringList>
#include <atomic>

#include "platform/HeldFolder.h"
#include "platform/ItemIdentity.h"

namespace platform {
class PlacedItem;
}

namespace ElementOps {

// The name of what is made in the destination folder. A shortcut replaces
// the name's extension with ".lnk" (report.pdf -> report.lnk, archive.tar.gz
// -> archive.tar.lnk, Photos.2023 -> Photos.lnk, notes. -> notes.lnk, Makefile
// -> Makefile.lnk, .profile -> .profile.lnk); a symbolic link bears the
// element's own name.
QString nomLien(const QString& nomElement, bool raccourci);

// A shortcut (raccourci True: a symbolic link named as above) or a symbolic
// link to `element`, picked or added with its place, in `dossier`, the folder
// held since it was chosen. The link names the element by its path, so it is
// made only while that path still leads to the item of `place`
// (platform/PlacedItem.h). 0: made. 1: an item of that name is already there
// (it is never replaced, and no other name is tried). Otherwise the system's
// error number, nothing made (ESTALE: another item or folder stands there).
int creerAlias(const QString& element, const platform::ItemPlace& place, const platform::HeldFolder& dossier,
               bool raccourci);

// platform::deleteTree of `element`, after what killed runs left in its
// folder (platform/Leftovers.h). When the removal left an item under a
// private name (util/LaisseSous.h), that place is added to `laisses`, as
// are the leftovers that could not be proven the program's own.
bool supprimer(const platform::PlacedItem& element, QStringList& laisses, const std::atomic<bool>* arret);

}  // namespace ElementOps
