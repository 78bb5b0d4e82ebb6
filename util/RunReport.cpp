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

qsizetype caracteres(const QString& t) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < t.size(); ++i, ++n)
    if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) ++i;
  return n;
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

QString ligneChemin(const QString& debut, const QString& chemin, const QString& fin) {
  const qsizetype place = LongueurMontree - caracteres(debut) - caracteres(fin);
  if (caracteres(chemin) <= place) return debut + chemin + fin;
  // The end of a path (the item's name) tells most: it keeps the larger half.
  const qsizetype garde = std::max<qsizetype>(place - 1, 0);
  const qsizetype tete = garde / 2, queue = garde - tete;
  const QString finChemin = queue ? chemin.mid(apresCaracteres(chemin, caracteres(chemin) - queue)) : QString();
  return debut + chemin.left(apresCaracteres(chemin, tete)) + u'…' + finChemin + fin;
}

QString montreLignes(QStringList lignes) {
  std::sort(lignes.begin(), lignes.end());
  qsizetype total = 0, montrees = 0;
  for (const QString& l : lignes) {
    const qsizetype avec = total + (montrees ? 1 : 0) + caracteres(l);
    if (avec > LongueurMontree) break;
    total = avec;
    ++montrees;
  }
  if (!montrees) return montre(lignes.join(u'\n'));
  const QString t = lignes.mid(0, montrees).join(u'\n');
  return montrees < lignes.size() ? t + marque() : t;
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
