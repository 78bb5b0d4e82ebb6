#include "elementops/OperationsElement.h"

#include <cerrno>

#include "platform/HeldFolder.h"
#include "platform/Links.h"
#include "platform/NameCodec.h"
#include "platform/QuickStat.h"
#include "util/ItemPaths.h"

namespace ElementOps {

QString nomLien(const QString& nomElement, bool raccourci) {
  return raccourci ? platform::shortcutNameFor(nomElement) : nomElement;
}

int creerAlias(const QString& element, const QString& dossier, bool raccourci) {
  platform::HeldFolder d;
  if (!d.open(dossier)) return d.errorCode() > 1 ? d.errorCode() : 2;
  return creerAlias(element, d, raccourci);
}

int creerAlias(const QString& element, const platform::HeldFolder& dossier, bool raccourci) {
  const QString nom = Fncts::NomItem(element);
  if (nom.isEmpty()) return 1;
  const QString lien = nomLien(nom, raccourci);
  if (platform::presentAt(dossier.fd(), platform::encodeName(lien))) return 1;
  QString cible = element;
  while (cible.size() > 1 && cible.endsWith(QLatin1Char('/'))) cible.chop(1);
  errno = 0;
  if (platform::makeSymLinkAt(dossier.fd(), lien, cible)) return 0;
  // Taken between the look and the link: the same answer as a name found taken.
  return errno == EEXIST ? 1 : (errno > 1 ? errno : 2);
}

}  // namespace ElementOps
