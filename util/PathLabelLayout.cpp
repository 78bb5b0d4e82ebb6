#include "util/PathLabelLayout.h"

#include <QHash>
#include <QList>
#include <QTextBoundaryFinder>
#include <vector>

namespace MiseEnPageChemin {

namespace {

// Character boundaries (grapheme clusters): 0, ..., texte.size().
QList<qsizetype> bornes(const QString& texte) {
  QList<qsizetype> b;
  b.reserve(texte.size() + 1);
  b << 0;
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, texte);
  for (qsizetype p = f.toNextBoundary(); p > 0; p = f.toNextBoundary()) {
    if (p > b.last()) b << p;
  }
  if (b.last() != texte.size()) b << texte.size();
  return b;
}

// x after each character: avance[j] is the width of characters 0..j-1.
// Each distinct character is measured once.
std::vector<qreal> avances(const QString& texte, const QList<qsizetype>& b, int taille, const Mesure& mesure) {
  QHash<char16_t, qreal> simples;
  QHash<QString, qreal> composes;
  std::vector<qreal> x(size_t(b.size()), 0.0);
  for (qsizetype j = 0; j + 1 < b.size(); ++j) {
    const QStringView c = QStringView(texte).mid(b[j], b[j + 1] - b[j]);
    qreal largeur;
    if (c.size() == 1) {
      auto it = simples.constFind(c.front().unicode());
      if (it == simples.cend()) it = simples.insert(c.front().unicode(), mesure(c, taille));
      largeur = *it;
    } else {
      const QString cle = c.toString();
      auto it = composes.constFind(cle);
      if (it == composes.cend()) it = composes.insert(cle, mesure(c, taille));
      largeur = *it;
    }
    x[size_t(j + 1)] = x[size_t(j)] + largeur;
  }
  return x;
}

}  // namespace

QString Resultat::texte() const {
  QString t = lignes.join(u'\n');
  if (reliquatVide) t += u'\n';
  return t;
}

int largeurUtile(int largeurLabel) { return largeurLabel - Marge; }

Resultat mettreEnPage(const QString& texte, int largeurUtile, int tailleBase, const Mesure& mesure) {
  Resultat r;
  r.taille = tailleBase;
  if (texte.isEmpty()) return r;
  if (mesure(texte, tailleBase) > 2.0 * largeurUtile) r.taille = tailleBase - Reduction;

  const QList<qsizetype> b = bornes(texte);
  const qsizetype n = b.size() - 1;  // characters
  const std::vector<qreal> x = avances(texte, b, r.taille, mesure);
  auto ligne = [&](qsizetype debut, qsizetype fin) { return QStringView(texte).mid(b[debut], b[fin] - b[debut]); };

  qsizetype debut = 0;
  while (debut < n) {
    // The longest run that fits by the summed widths, one character at least...
    qsizetype fin = debut + 1;
    while (fin < n && x[size_t(fin + 1)] - x[size_t(debut)] <= largeurUtile) ++fin;
    // ...then measured whole, since a pair can draw wider than its parts.
    while (fin - debut > 1 && mesure(ligne(debut, fin), r.taille) > largeurUtile) --fin;
    r.lignes << ligne(debut, fin).toString();
    if (fin == n && fin - debut == 1 && x[size_t(fin)] - x[size_t(debut)] > largeurUtile) r.reliquatVide = true;
    debut = fin;
  }
  return r;
}

}  // namespace MiseEnPageChemin
