#include "util/SafeFileWriter.h"

#include <cerrno>

#include "platform/OwnFile.h"
#include "texts/Localisation.h"
#include "util/FracTexte.h"

namespace Fncts {

ResultatEcriture EcrireFichierSur(const QString& chemin, const QByteArray& octets) {
  ResultatEcriture r;
  r.code = platform::saveOwnFile(chemin, octets);
  r.ok = r.code == 0;
  if (!r.ok) r.erreur = RaisonEcriture(r.code);
  return r;
}

QString RaisonEcriture(int code) {
  switch (code) {
    case EISDIR:
    case ENOTDIR:
    case EINVAL: return Localisation::Raison_PasFichier();
    case EPERM: return Localisation::Raison_AutreUtilisateur();
    case EACCES: return Localisation::Raison_AccesRefuse();
    case ELOOP: return Localisation::Raison_TropDeLiens();
    case ENOENT: return Localisation::Raison_Introuvable();
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Localisation::Raison_PlusDePlace();
    case EROFS: return Localisation::Raison_LectureSeule();
    case ESTALE: return Localisation::Raison_Change();
    case EIO: return Localisation::Raison_ErreurDisque();
    default: return FracRemplir(Localisation::Raison_Systeme(), {QString::number(code)});
  }
}

}  // namespace Fncts
