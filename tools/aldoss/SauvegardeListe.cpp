#include "tools/aldoss/SauvegardeListe.h"

#include <unistd.h>

#include <QtGlobal>
#include <cstring>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/QuickStat.h"
#include "platform/RecreationLien.h"
#include "util/ListFile.h"

namespace SauvegardeListe {

namespace {
Resultat ecrit(const Fncts::ResultatEcriture& r) {
  return r.ok ? Resultat{Issue::Ecrit, QString()} : Resultat{Issue::Echec, r.erreur};
}
}  // namespace

Resultat sauver(const QString& chemin, const QStringList& lignes) {
  using FichierListe::FinDeLigne;
  const platform::QuickStat st = platform::quickStat(platform::encodeName(chemin));
  if (!st.exists || st.isFile) return ecrit(FichierListe::ecrire(chemin, lignes, FinDeLigne::CrLf));
  if (!st.isLink) return {Issue::RemplacementImpossible, QString()};

  // A link: the list is written under a short name of our own beside it,
  // then takes the link's place.
  QString temp;
  for (int n = 0; temp.isEmpty() || platform::present(platform::encodeName(temp)); ++n)
    temp = platform::joinPath(platform::parentPath(chemin), QStringLiteral(".bm-liste-%1-%2").arg(::getpid()).arg(n));
  const Fncts::ResultatEcriture r = FichierListe::ecrire(temp, lignes, FinDeLigne::CrLf);
  if (!r.ok) return {Issue::Echec, r.erreur};
  if (const int err = platform::remplacerLien(chemin, temp)) return {Issue::Echec, QString::fromLocal8Bit(std::strerror(err))};
  return {Issue::Ecrit, QString()};
}

}  // namespace SauvegardeListe
