/*
 * Wraps platform::saveOwnFile into a ResultatEcriture and turns its error number into a reason for
 * the user, in French.
 */
#include "util/SafeFileWriter.h"

#include <cerrno>

#include "platform/OwnFile.h"

namespace Fncts {

ResultatEcriture EcrireFichierSur(const QString& chemin, const QByteArray& octets) {
  ResultatEcriture r;
  // saveOwnFile returns 0 on success and fills laisseSous in either case.
  r.code = platform::saveOwnFile(chemin, octets, &r.laisseSous);
  r.ok = r.code == 0;
  // Only a non-zero code gets a reason, so erreur stays empty on success.
  if (!r.ok) r.erreur = RaisonEcriture(r.code);
  return r;
}

QString RaisonEcriture(int code) {
  // Said on standard error at a quit (SortieProgramme), in French as the
  // interface, in place of the system's English texts.
  switch (code) {
    // A folder, a path through something that is not a folder, and an invalid target all read as
    // "not an ordinary file".
    case EISDIR:
    case ENOTDIR:
    case EINVAL: return QStringLiteral("ce n'est pas un fichier ordinaire");
    case EPERM: return QStringLiteral("il appartient à un autre utilisateur");
    case EACCES: return QStringLiteral("accès refusé");
    case ELOOP: return QStringLiteral("trop de niveaux de liens symboliques");
    case ENOENT: return QStringLiteral("le lien symbolique ne mène nulle part, ou le dossier n'existe pas");
    // A full disk, an exceeded quota and a file too big are all shown as a lack of room.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return QStringLiteral("plus assez de place sur le disque");
    case EROFS: return QStringLiteral("le disque est en lecture seule");
    case ESTALE: return QStringLiteral("le fichier a changé pendant l'enregistrement");
    case EIO: return QStringLiteral("erreur de lecture ou d'écriture sur le disque");
    // A number with no case of its own is given in digits.
    default: return QStringLiteral("erreur du système n° %1").arg(code);
  }
}

}  // namespace Fncts
