#include "app/AppReglages.h"

#include "util/ItemPaths.h"

QString AppReglages::dossierDepart(const QString& item) const {
  const QString base = item.isEmpty() ? DerEltSelect : item;
  if (base.isEmpty()) return {};
  // A folder opens on itself, as does the root; anything else on its parent.
  if (Fncts::DossPasPack_f(base) || Fncts::ParentPath(base).isEmpty()) return Fncts::GetItemMoT_f(base, false);
  return Fncts::ParentPath(base);
}
