/*
 * Builds display paths from a folder path and a child name by string work alone, stripping
 * trailing slashes for the native form and adding one back for folders.
 */
#include "tools/CheminAffiche.h"

namespace CheminAffiche {

QString dossierNatif(const QString& d) {
  QString r = d;
  while (r.size() > 1 && r.endsWith(u'/')) r.chop(1);
  return r;
}

QString dossier(const QString& d) {
  const QString r = dossierNatif(d);
  return r == QLatin1String("/") ? r : r + u'/';
}

QString enfant(const QString& d, const QString& nom) { return dossier(d) + nom; }

QString enfant(const QString& d, const QString& nom, bool estDossier) {
  return estDossier ? enfant(d, nom) + u'/' : enfant(d, nom);
}

}  // namespace CheminAffiche
