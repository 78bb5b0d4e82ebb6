/*
 * Turns one link seen in a walk under a root into what the alias tools record or report. memoriser
 * converts the link and its target to paths relative to the root and builds the list line, with a
 * report coded #M2 to #M5. restaurer looks the link up in a saved ListeAlias and compares the
 * listed target with the current one. A match returns the result as constructed; otherwise it
 * reports (#R3, #R6) or asks to recreate (#R4, #R7). Reports start with a bullet and separate
 * paths by tabs.
 */
#include "tools/AliasDecision.h"

#include "tools/AliasLigne.h"
#include "tools/ListeAlias.h"

namespace AliasDecision {

namespace {
const QString Puce = QStringLiteral(" \u2022 ");

// Folders get a trailing slash, but the root stays "/" rather than "//".
QString dossierAffiche(const QString& chemin, bool estDossier) {
  return estDossier && chemin != QLatin1String("/") ? chemin + u'/' : chemin;
}
}  // namespace

bool finLnk(QStringView nom) { return nom.endsWith(u".lnk"); }

bool estAlias(QStringView nom, bool estLien) { return estLien || finLnk(nom); }

QString cheminAffiche(const LienVu& l) { return dossierAffiche(l.chemin, l.estDossier); }

QString cheminAffiche(const platform::CibleLien& c) { return dossierAffiche(c.chemin, c.estDossier); }

Memorisation memoriser(QStringView racine, const LienVu& l, bool vrifExtLnk) {
  Memorisation m;
  // Set only when the .lnk check is asked and the name lacks that ending; it is appended to
  // whichever early report is made.
  const QString m4 = vrifExtLnk && !finLnk(l.nom) ? QStringLiteral(" #M4") : QString();
  if (!l.cible) {
    m.rapport = Puce + "#M2" + m4 + u'\t' + cheminAffiche(l);
    return m;
  }
  const QString cible = cheminAffiche(*l.cible);
  const auto relLien = AliasLigne::relatifDedans(racine, l.chemin, false);
  const auto relCible = AliasLigne::relatifDedans(racine, l.cible->chemin, l.cible->estDossier);
  if (!relLien || !relCible) {
    m.rapport = Puce + "#M3" + m4 + u'\t' + cheminAffiche(l) + u'\t' + cible;
    return m;
  }
  m.ligne = AliasLigne::ligne(*relLien, *relCible);
  // An empty line means the pair has no list form (#M5); otherwise a pending #M4 becomes the
  // report on its own, with the target.
  if (!m.ligne)
    m.rapport = Puce + "#M5\t" + cheminAffiche(l);
  else if (!m4.isEmpty())
    m.rapport = Puce + "#M4\t" + cheminAffiche(l) + u'\t' + cible;
  return m;
}

Restauration restaurer(QStringView racine, const LienVu& l, const ListeAlias& liste) {
  Restauration r;
  const auto relLien = AliasLigne::relatifDedans(racine, l.chemin, false);
  // Null when the link lies outside the root or the list has no entry for it.
  const QString* relCible = relLien ? liste.cible(*relLien) : nullptr;
  if (!relCible) {
    r.action = Action::Rapport;
    r.rapport = l.cible ? Puce + "#R6\t" + cheminAffiche(l) + u'\t' + cheminAffiche(*l.cible)
                        : Puce + "#R3\t" + cheminAffiche(l);
    return r;
  }
  const QString listee = AliasLigne::absolu(racine, *relCible);
  // Absolute paths are compared; the result returned here is the default-constructed one.
  if (l.cible && l.cible->chemin == listee) return r;  // the link is right
  r.action = Action::Recreer;
  r.rapport =
      l.cible ? Puce + "#R7\t" + cheminAffiche(l) + u'\t' + cheminAffiche(*l.cible) : Puce + "#R4\t" + cheminAffiche(l);
  r.relLien = *relLien;
  r.cible = listee;
  // A listed relative target ending with '/' is a folder, so the question shows it with a slash.
  r.question = cheminAffiche(l) + u'\n' + dossierAffiche(listee, relCible->endsWith(u'/'));
  return r;
}

}  // namespace AliasDecision
