#include "util/RunReport.h"

#include <algorithm>

#include "texts/Localisation.h"

namespace RapportFin {

namespace {

// Index in UTF-16 units just after the first `n` characters (code points),
// or -1 when the text has no more than `n`.
qsizetype apresCaracteres(const QString& t, qsizetype n) {
  qsizetype i = 0;
  for (qsizetype c = 0; c < n; ++c) {
    if (i >= t.size()) return -1;
    i += (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) ? 2 : 1;
  }
  return i < t.size() ? i : -1;
}

}  // namespace

QString marque() { return QStringLiteral(" … … …\n… … … … …"); }

QString montre(const QString& complet) {
  const qsizetype coupe = apresCaracteres(complet, LongueurMontree);
  QString t = coupe < 0 ? complet : complet.left(coupe);
  if (t.endsWith(u'\n')) t.chop(1);
  if (coupe >= 0) t += marque();
  return t;
}

Textes construire(QStringList lignes, const QString& probleme) {
  std::sort(lignes.begin(), lignes.end());
  Textes r;
  r.complet = lignes.join(u'\n');
  if (r.complet.isEmpty()) return r;
  const QString voirFaq = Localisation::Txt_VoirFaq();
  r.message = probleme + u'\n' + voirFaq;
  r.explication = montre(r.complet);
  r.pressePapiers = voirFaq + u'\n' + r.complet;
  return r;
}

}  // namespace RapportFin
