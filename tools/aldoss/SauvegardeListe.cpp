#include "tools/aldoss/SauvegardeListe.h"

#include <QtGlobal>
#include <cstring>

#include "platform/NomChoisi.h"
#include "util/ListFile.h"

namespace SauvegardeListe {

Resultat sauver(const platform::NomChoisi& nom, const QStringList& lignes) {
  using Genre = platform::NomChoisi::Genre;
  if (nom.genre() == Genre::Dossier || nom.genre() == Genre::Autre) return {Issue::RemplacementImpossible, QString()};
  const int err = nom.ecrire(FichierListe::texte(lignes, FichierListe::FinDeLigne::CrLf), "liste");
  if (err) return {Issue::Echec, QString::fromLocal8Bit(std::strerror(err))};
  return {Issue::Ecrit, QString()};
}

Resultat sauver(const QString& chemin, const QStringList& lignes) { return sauver(platform::NomChoisi(chemin), lignes); }

}  // namespace SauvegardeListe
