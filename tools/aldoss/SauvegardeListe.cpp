/*
 * Saves the list at the chosen name: a folder or other non-file kind is refused before anything is
 * written, the text goes out with CR LF endings through the name's own writer, and any item left
 * under another name is reported by its full path.
 */
#include "tools/aldoss/SauvegardeListe.h"

#include <QtGlobal>
#include <cstring>

#include "platform/NameCodec.h"
#include "platform/NomChoisi.h"
#include "platform/PathText.h"
#include "platform/TemporaryNames.h"
#include "util/ListFile.h"

namespace SauvegardeListe {

Resultat sauver(const platform::NomChoisi& nom, const QStringList& lignes) {
  using Genre = platform::NomChoisi::Genre;
  if (nom.genre() == Genre::Dossier || nom.genre() == Genre::Autre) return {Issue::RemplacementImpossible, {}, {}};
  QByteArray laisse;
  const int err = nom.ecrire(FichierListe::texte(lignes, FichierListe::FinDeLigne::CrLf), platform::kListKind, &laisse);
  // The writer hands back only a bare name in bytes, so it is decoded and joined to the held
  // folder.
  const QString laisseSous = laisse.isEmpty() ? QString() : platform::joinPath(nom.dossier(), platform::decodeName(laisse));
  if (err) return {Issue::Echec, QString::fromLocal8Bit(std::strerror(err)), laisseSous};
  return {Issue::Ecrit, QString(), laisseSous};
}

Resultat sauver(const QString& chemin, const QStringList& lignes) { return sauver(platform::NomChoisi(chemin), lignes); }

}  // namespace SauvegardeListe
