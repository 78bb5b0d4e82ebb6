/*
 * Splits a message text into the part a box shows and the part kept for its details. Each line is
 * counted by the rows it wraps to, and those counts are checked against LignesBoite.
 */
#include "util/TexteBoite.h"

#include <QStringList>
#include <algorithm>

#include "util/Caracteres.h"

namespace Fncts {

namespace {
qsizetype hauteur(const QString& ligne) {
  // A line takes one row for each ColonnesBoite characters it begins, and at least one row: 0
  // characters give 1 row, 70 give 1 and 71 give 2.
  return std::max<qsizetype>(1, (NbCaracteres(ligne) + ColonnesBoite - 1) / ColonnesBoite);
}
}  // namespace

TexteBoite CouperTexteBoite(const QString& texte) {
  const QStringList lignes = texte.split(u'\n');
  qsizetype total = 0;
  for (const QString& l : lignes) total += hauteur(l);
  if (total <= LignesBoite) return {texte, QString()};
  // Whole lines are kept while their rows add up to at most 14. The loop stops at the first line
  // that would go past that.
  const qsizetype place = LignesBoite - 1;  // the last line is the "…"
  qsizetype prises = 0, gardees = 0;
  for (; gardees < lignes.size(); ++gardees) {
    const qsizetype h = hauteur(lignes[gardees]);
    if (prises + h > place) break;
    prises += h;
  }
  // When not even the first line fits, it is cut where ApresCaracteres puts 980 characters (14 ×
  // 70).
  const QString debut = gardees ? lignes.mid(0, gardees).join(u'\n')
                                : lignes[0].left(ApresCaracteres(lignes[0], place * ColonnesBoite));
  return {debut + QStringLiteral("\n…"), texte};
}

}  // namespace Fncts
