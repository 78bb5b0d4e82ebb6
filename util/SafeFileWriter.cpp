#include "util/SafeFileWriter.h"

#include "platform/OwnFile.h"

namespace Fncts {

ResultatEcriture EcrireFichierSur(const QString& chemin, const QByteArray& octets) {
  ResultatEcriture r;
  r.ok = platform::saveOwnFile(chemin, octets, &r.erreur) == 0;
  if (r.ok) r.erreur.clear();
  return r;
}

}  // namespace Fncts
