#include "util/FracTexte.h"

#include "util/DevMessage.h"

namespace Fncts {

QString FracTexte(const QString& texte, qint16 partie) {
  const QStringList pieces = texte.split(PlaceholderTexte);
  if (partie < 1 || partie > pieces.size()) {
    // Our own invariant broke: a caller asked for a piece its text does not have.
    MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nFracTexte. Partie = %1\n \n%2")
                  .arg(partie)
                  .arg(texte));
    return QString();
  }
  return pieces.at(partie - 1);
}

QString FracRemplir(const QString& texte, const QStringList& valeurs) {
  const QStringList pieces = texte.split(PlaceholderTexte);
  QString resultat = pieces.first();
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    resultat += valeurs.value(i - 1);
    resultat += pieces.at(i);
  }
  return resultat;
}

}  // namespace Fncts
