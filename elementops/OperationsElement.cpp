/*
 * Makes a link to an element in a chosen folder and deletes an element, each acting only through
 * the item and folder the row was added with.
 */
#include "elementops/OperationsElement.h"

#include <cerrno>

#include "platform/Delete.h"
#include "platform/Leftovers.h"
#include "platform/Links.h"
#include "platform/NameCodec.h"
#include "platform/PlacedItem.h"
#include "util/ItemPaths.h"
#include "util/LaisseSous.h"

namespace ElementOps {

QString nomLien(const QString& nomElement, bool raccourci) {
  return raccourci ? platform::shortcutNameFor(nomElement) : nomElement;
}

int creerAlias(const QString& element, const platform::ItemPlace& place, const platform::HeldFolder& dossier,
               bool raccourci) {
  const platform::PlacedItem e(element, place, platform::ItemUse::Read);
  // A failed check returns its error number when it is above 1, else ESTALE, so that 0 and 1 keep
  // their meanings.
  if (!e.ok()) return e.errorCode() > 1 ? e.errorCode() : ESTALE;
  const QString nom = Fncts::NomItem(element);
  // An element with no name part returns 1, the same code as a taken name.
  if (nom.isEmpty()) return 1;
  QString cible = element;
  while (cible.size() > 1 && cible.endsWith(QLatin1Char('/'))) cible.chop(1);
  errno = 0;
  // errno is cleared first, so a failure that leaves errno at 0 or 1 returns 2 instead.
  if (platform::makeSymLinkAt(dossier.fd(), platform::encodeName(nomLien(nom, raccourci)), cible)) return 0;
  // A name taken (a dangling link included): never replaced.
  return errno == EEXIST ? 1 : (errno > 1 ? errno : 2);
}

bool supprimer(const platform::PlacedItem& element, QStringList& laisses, const std::atomic<bool>* arret) {
  // What killed runs left in its folder goes first, or is said.
  platform::FolderSweep balayage;
  // Leftovers in the element's folder are swept before the delete, and those not removed reach
  // laisses even when the delete succeeds.
  balayage.meet(element.folder());
  laisses << balayage.left();
  QString lieu;
  if (platform::deleteTree(element, nullptr, arret, &lieu)) return true;
  if (!lieu.isEmpty()) laisses << lieu;
  return false;
}

}  // namespace ElementOps
