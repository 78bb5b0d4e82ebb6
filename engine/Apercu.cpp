/*
 * Computes what a processing pass would show for one row: the name is split into base and
 * extension, run through TraiterNom unless the element is invisible, and the date the pass would
 * set is chosen from the settings. A missing date, a date change on a locked item the pass will
 * not unlock, or a refused extension hiding ends the work early with the problem mark. Otherwise
 * the new name is compared with the current one and, when they differ, checked for acceptability
 * and tested through the caller's collision probe.
 */
#include "engine/Apercu.h"

#include "engine/Disque.h"
#include "engine/TexteDate.h"

QString ExtensionDe(const QString& nom) {
  // Only the last dot counts: "a.tar.gz" gives ".gz"; at <= 0 covers both no dot and a leading
  // dot, so ".profile" has no extension.
  const qsizetype at = nom.lastIndexOf(QLatin1Char('.'));
  if (at <= 0) return QString();
  return nom.mid(at);
}

ColonnesLigne ApercuLigne(const EntreeLigne& e, const OptionsNom& o, const ReglagesApercu& r,
                          const SondeCollision& autreNomme) {
  ColonnesLigne c;
  const QString& N = e.nom;
  QString base = N;
  QString ext;
  // Folders and aliases keep their whole name as base with no extension, so TraiterNom is told to
  // keep the extension.
  if (!e.dossier && !e.alias) {
    ext = ExtensionDe(N);
    base = N.left(N.size() - ext.size());
  }
  QString nb = base;
  QString ne = ext;
  bool autoManquant = false;
  // An invisible element's name is never recomputed: its columns show the current name and its
  // status is left as it stands.
  if (!e.invisible) {
    const NomCalcule nc =
        TraiterNom(base, ext, e.dossier || e.alias, QString(), QString(), e.numero, o);
    nb = nc.nom;
    ne = nc.ext;
    // MarqueManquant means the automatic extension lookup found no row; the name keeps no
    // extension and the status later tells it apart.
    if (ne == MarqueManquant) {
      ne.clear();
      autoManquant = true;
    }
  }
  const QString F = nb + ne;
  c.c7 = F;
  c.c3 = nb;
  if (e.dossier) c.c4 = MarqueDossier;
  else if (e.alias) c.c4 = e.cibleAliasTrouvee ? MarqueAlias : MarqueAliasPerdu;
  else c.c4 = ne;
  c.c2 = e.verrouille ? MarqueVerrou : MarqueOuvert;
  if (e.invisible) c.c2 += MarqueInvisible;
  c.c6 = e.statutActuel;

  // Invisible elements always keep their date, whatever the date setting says.
  const int M = e.invisible ? DateLaisser : r.modifDate;
  std::optional<qint64> D;
  // Locked and not unlocked by the pass: a new date could not be written, so any date change
  // becomes a problem.
  const bool verrouBloque = e.verrouille && r.verrouil != VerrouOuvrir;
  switch (M) {
    case DateLaisser:
      D = e.mtime;
      break;
    case DateFixe:
      D = r.dateModifSec;
      if (verrouBloque) c.probleme = true;
      break;
    // Example: mtime 1000 and ajSec 3600 give 4600; without a readable mtime D stays empty and is
    // flagged below.
    case DateDecaler:
      if (e.mtime) {
        D = *e.mtime + r.ajSec;
        if (verrouBloque) c.probleme = true;
      }
      break;
    default:
      break;
  }
  // An unreadable date, or an unknown mode, shows date 0 and marks the row as a problem.
  if (!D) {
    D = 0;
    c.probleme = true;
  }
  c.c5 = TexteDateSec(*D);
  c.dateSec = *D;
  if (c.probleme) c.c6 = StatutProbleme;
  if (e.invisible || c.probleme) return c;
  if (MasquageRefuse(e.dossier, r.masqueExt)) {
    c.c6 = StatutProbleme;
    c.probleme = true;
    return c;
  }

  // Same name: only a change of the extension's visibility counts as a change.
  if (F == N) {
    const bool visChange =
        !ne.isEmpty() && ((e.extVisible && r.masqueExt == MasqueCacher) ||
                          (!e.extVisible && r.masqueExt == MasqueMontrer));
    c.c6 = visChange ? StatutChange : (autoManquant ? StatutMemeSansExt : StatutInchange);
  } else {
    // A name that can never be given ("/", ".", "..") is a problem like a collision.
    // On this case-sensitive disk a case-only change collides too when another
    // item bears exactly the new name.
    const bool casseSeule = F.compare(N, Qt::CaseInsensitive) == 0;
    // The probe is asked only when the name itself is acceptable, and learns whether the change is
    // letter case only.
    const bool collision = !Disque::NomAcceptable(F) || (autreNomme && autreNomme(F, casseSeule));
    if (collision || verrouBloque) {
      c.c6 = StatutProbleme;
      c.probleme = true;
    } else {
      c.c6 = autoManquant ? StatutSansExt : StatutChange;
    }
  }
  return c;
}
