/*
 * Turns what was seen of one alias into a decision. memoriser gives a list line and/or a report
 * line. restaurer looks the link up in the parsed list and picks nothing, a report or a
 * re-creation. The last three functions word the question and the report lines for a re-creation.
 * A LienVu without a cible callback counts as broken.
 */
#include "tools/aldoss/AliasDecision.h"

#include "tools/aldoss/AliasLigne.h"
#include "tools/aldoss/ListeAlias.h"

namespace AliasDecision {

namespace {
const QString Puce = QStringLiteral(" \u2022 ");

QString dossierAffiche(const QString& chemin, bool estDossier) {
  // The root already ends with its separator: "/" stays "/", while a folder "/x/A" shows as
  // "/x/A/".
  return estDossier && chemin != QLatin1String("/") ? chemin + u'/' : chemin;
}
}  // namespace

bool finLnk(QStringView nom) { return nom.endsWith(u".lnk"); }

bool estAlias(QStringView nom, bool estLien) { return estLien || finLnk(nom); }

QString cheminAffiche(const LienVu& l) { return dossierAffiche(l.chemin, l.estDossier); }

QString cheminAffiche(const platform::CibleLien& c) { return dossierAffiche(c.chemin, c.estDossier); }

QString cibleAffichee(const LienVu& l) {
  const auto c = l.cible ? l.cible() : std::nullopt;
  return c ? cheminAffiche(*c) : QString();
}

Memorisation memoriser(QStringView racine, const LienVu& l, bool vrifExtLnk) {
  Memorisation m;
  // The #M4 marker is built first so it can be added to #M2 or #M3, or stand alone after a line is
  // written.
  const QString m4 = vrifExtLnk && !finLnk(l.nom) ? QStringLiteral(" #M4") : QString();
  const auto c = l.cible ? l.cible() : std::nullopt;
  if (!c) {
    m.rapport = Puce + "#M2" + m4 + u'\t' + cheminAffiche(l);
    return m;
  }
  const QString cible = cheminAffiche(*c);
  // The link is tested as a non-folder path, so a folder named "*.lnk" gets no trailing "/";
  // either path outside the root gives #M3.
  const auto relLien = AliasLigne::relatifDedans(racine, l.chemin, false);
  const auto relCible = AliasLigne::relatifDedans(racine, c->chemin, c->estDossier);
  if (!relLien || !relCible) {
    m.rapport = Puce + "#M3" + m4 + u'\t' + cheminAffiche(l) + u'\t' + cible;
    return m;
  }
  m.ligne = AliasLigne::ligne(*relLien, *relCible);
  if (!m.ligne)
    m.rapport = Puce + "#M5\t" + cheminAffiche(l);
  else if (!m4.isEmpty())
    m.rapport = Puce + "#M4\t" + cheminAffiche(l) + u'\t' + cible;
  return m;
}

Restauration restaurer(QStringView racine, const LienVu& l, const ListeAlias& liste) {
  Restauration r;
  const auto relLien = AliasLigne::relatifDedans(racine, l.chemin, false);
  const ListeAlias::Entree* e = relLien ? liste.entree(*relLien) : nullptr;
  if (!e) {
    // An unlisted link is #R6 only when its target identity is known and its target can still be
    // read; otherwise #R3.
    const QString cible = l.idCible.known() ? cibleAffichee(l) : QString();
    r.action = Action::Rapport;
    r.rapport = cible.isEmpty() ? Puce + "#R3\t" + cheminAffiche(l) : Puce + "#R6\t" + cheminAffiche(l) + u'\t' + cible;
    return r;
  }
  const QString listee = AliasLigne::absolu(racine, e->cible);
  // A matching identity alone does not leave the link: its canonical target must also equal the
  // listed path, else it falls through to re-creation.
  if (e->id.matches(l.idCible)) {
    // The same item: the same path too, unless it is reached another way
    // (a hard link of a file of the old tree, for one).
    const auto c = l.cible ? l.cible() : std::nullopt;
    if (c && c->chemin == listee) return r;
  }
  r.action = Action::Recreer;
  r.relLien = *relLien;
  r.cible = listee;
  // A listed "/" (the chosen folder) ends with "/" too, so it counts as a folder.
  r.cibleDossier = e->cible.endsWith(u'/');
  r.casse = !l.idCible.known();
  return r;
}

QString question(const LienVu& l, const Restauration& r) {
  return cheminAffiche(l) + u'\n' + dossierAffiche(r.cible, r.cibleDossier);
}

QString ligneEchec(const LienVu& l, const Restauration& r) {
  // A broken link gives #R4; a misdirected one gives #R7 with its current target, or #R4 if that
  // target can no longer be read.
  const QString cible = r.casse ? QString() : cibleAffichee(l);
  return cible.isEmpty() ? Puce + "#R4\t" + cheminAffiche(l) : Puce + "#R7\t" + cheminAffiche(l) + u'\t' + cible;
}

QString ligneNonRelu(const LienVu& l, const Restauration& r) {
  return Puce + "#R9\t" + cheminAffiche(l) + u'\t' + dossierAffiche(r.cible, r.cibleDossier);
}

}  // namespace AliasDecision
