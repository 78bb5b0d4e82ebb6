#include "util/LaisseSous.h"

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "texts/Localisation.h"
#include "util/SortieProgramme.h"

namespace LaisseSous {

QString lieu(const QString& erreur, const QString& chemin) {
  // The removal's error: the item's path, its reason, then, when what was put
  // aside could not go back, this mark and the private name's path in the
  // item's folder, then ": " and why. Looked for past the item's path, which
  // may hold anything, with the folder the private name stands in.
  const QString marque = QStringLiteral("; left under ");
  const QString dossier = platform::joinPath(platform::parentPath(chemin), QString());
  const qsizetype trouve = erreur.indexOf(marque + dossier, chemin.size());
  if (trouve < 0) return {};
  const qsizetype debut = trouve + marque.size();
  // A private name holds no ':'.
  const qsizetype fin = erreur.indexOf(u':', debut + dossier.size());
  return erreur.mid(debut, fin < 0 ? -1 : fin - debut);
}

QString lignes(const QStringList& lieux) {
  QStringList l;
  const QString debut = Localisation::Txt_LaisseSous();
  for (const QString& chemin : lieux.mid(0, LignesMontrees)) l << debut + chemin;
  if (lieux.size() > LignesMontrees) l << QStringLiteral("…");
  return l.join(u'\n');
}

QString avecLignes(const QString& explication, const QStringList& lieux) {
  if (lieux.isEmpty()) return explication;
  return explication.isEmpty() ? lignes(lieux) : explication + u'\n' + lignes(lieux);
}

void direSansTemoin(const QStringList& lieux) {
  if (!SortieProgramme::sansTemoin()) return;
  const QByteArray debut = "brindlemorrow : " + Localisation::Txt_LaisseSous().toUtf8();
  for (const QString& chemin : lieux) SortieProgramme::direLigne(debut + platform::encodeName(chemin));
}

}  // namespace LaisseSous
