/*
 * Builds and trims the texts of an end-of-run report. construire sorts the lines and derives the
 * message, box and clipboard texts from the joined report. montre cuts a whole report,
 * montreLignes keeps whole lines only, and ligneChemin shortens one path from its middle. Every
 * length is counted with NbCaracteres and ApresCaracteres.
 */
#include "util/RunReport.h"

#include <algorithm>

#include "texts/Localisation.h"
#include "util/Caracteres.h"

namespace RapportFin {

using Fncts::ApresCaracteres;
using Fncts::NbCaracteres;

QString marque() { return QStringLiteral(" … … …\n… … … … …"); }

QString montre(const QString& complet) {
  // A negative result is read as the whole text fitting; otherwise everything before the returned
  // position is kept.
  const qsizetype coupe = ApresCaracteres(complet, LongueurMontree);
  QString t = coupe < 0 ? complet : complet.left(coupe);
  if (t.endsWith(u'\n')) t.chop(1);
  if (coupe >= 0) t += marque();
  return t;
}

QString ligneChemin(const QString& debut, const QString& chemin, const QString& fin) {
  // place is the room left for the path: with a debut of 10 characters and a fin of 20, it is 170.
  const qsizetype place = LongueurMontree - NbCaracteres(debut) - NbCaracteres(fin);
  if (NbCaracteres(chemin) <= place) return debut + chemin + fin;
  // The end of a path (the item's name) tells most: it keeps the larger half.
  const qsizetype garde = std::max<qsizetype>(place - 1, 0);
  const qsizetype tete = garde / 2, queue = garde - tete;
  // A tail of 0 (no room at all) keeps no end of the path.
  const QString finChemin = queue ? chemin.mid(ApresCaracteres(chemin, NbCaracteres(chemin) - queue)) : QString();
  return debut + chemin.left(ApresCaracteres(chemin, tete)) + u'…' + finChemin + fin;
}

QString montreLignes(QStringList lignes) {
  std::sort(lignes.begin(), lignes.end());
  qsizetype total = 0, montrees = 0;
  for (const QString& l : lignes) {
    // Each line after the first also costs its LF: lines of 120 and 90 characters need 211, so
    // only the first is shown.
    const qsizetype avec = total + (montrees ? 1 : 0) + NbCaracteres(l);
    if (avec > LongueurMontree) break;
    total = avec;
    ++montrees;
  }
  // When even the first line does not fit, the joined report is cut as montre cuts it, marker
  // included.
  if (!montrees) return montre(lignes.join(u'\n'));
  const QString t = lignes.mid(0, montrees).join(u'\n');
  return montrees < lignes.size() ? t + marque() : t;
}

Textes construire(QStringList lignes, const QString& probleme) {
  std::sort(lignes.begin(), lignes.end());
  Textes r;
  r.complet = lignes.join(u'\n');
  // An empty report leaves message, explication and pressePapiers empty too, which is what vide()
  // tests.
  if (r.complet.isEmpty()) return r;
  const QString voirFaq = Localisation::Txt_VoirFaq();
  r.message = probleme + u'\n' + voirFaq;
  r.explication = montre(r.complet);
  r.pressePapiers = voirFaq + u'\n' + r.complet;
  return r;
}

}  // namespace RapportFin
