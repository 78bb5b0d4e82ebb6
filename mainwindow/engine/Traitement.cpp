/*
 * Applies one row's changes to an item on disk and reports whether any step failed. The steps run
 * in order: unlock, rename the current name to W, extension or folder hook, modification date,
 * lock. The result keeps the path after renaming, and every later step acts on that path.
 */
#include "mainwindow/engine/Traitement.h"

#include <QFileInfo>

#include "mainwindow/engine/Disque.h"
#include "mainwindow/engine/NouveauNom.h"

namespace {
QString parentDe(const QString& chemin) {
  const qsizetype at = chemin.lastIndexOf(QLatin1Char('/'));
  // With no slash, or only a leading one, the parent is "/". For example, "/a" gives "/".
  if (at <= 0) return QStringLiteral("/");
  return chemin.left(at);
}
QString nomDe(const QString& chemin) {
  return chemin.mid(chemin.lastIndexOf(QLatin1Char('/')) + 1);
}
QString joindre(const QString& dir, const QString& nom) {
  return dir.endsWith(QLatin1Char('/')) ? dir + nom : dir + QLatin1Char('/') + nom;
}
}  // namespace

ResultatTraitement TraiterFichDisque(const QString& chemin, const QString& W, bool dossier,
                                     bool verrouille, const ReglagesTraitement& r,
                                     const std::function<bool(const QString&)>& hookDossier) {
  ResultatTraitement res;
  res.chemin = chemin;
  // A row marked missing counts as a problem, and the disk is never touched.
  if (W == MarqueManquant) {
    res.probleme = true;
    return res;
  }
  const QString dir = parentDe(chemin);
  QString N = nomDe(chemin);
  QByteArray p = Disque::Encoder(chemin);
  const Disque::Info avant = Disque::LireInfo(p);
  bool probleme = !avant.existe;
  const bool change = W != N;

  auto guarded = [&]() -> bool {
    if (!avant.existe) return false;
    if (r.verrouil == VerrouOuvrir && verrouille && !Disque::Deverrouiller(p)) return false;
    if (change) {
      // "/", "." and ".." are refused by Renommer as well; nothing is ever replaced.
      if (Disque::Renommer(dir, N, W) != 0) return false;
      res.renomme = true;
      res.chemin = joindre(dir, W);
      p = Disque::Encoder(res.chemin);
      const Disque::Info apres = Disque::LireInfo(p);
      // N becomes W only when the new path holds the same inode on the same device. Otherwise N is
      // left empty, and the final check fails.
      N = apres.existe && apres.ino == avant.ino && apres.dev == avant.dev ? W : QString();
    }
    if (!dossier) {
      // Extensions are always visible here: hiding one is refused.
      if (r.masqueExt == MasqueCacher) return false;
    } else if (r.appelerHookDossier && hookDossier) {
      if (!hookDossier(res.chemin)) return false;
    }
    // The date step has a guard of its own.
    if (r.modifDate == DateFixe) {
      // The date counts as set only when the seconds read back match. Nanoseconds are not
      // compared.
      const bool ok = Disque::FixerDateModif(p, r.dateSec, r.dateNsec) &&
                      Disque::LireInfo(p).mtimeSec == r.dateSec;
      if (!ok) probleme = true;
    } else if (r.modifDate == DateDecaler) {
      const Disque::Info d = Disque::LireInfo(p);
      const qint64 B = d.mtimeSec;
      // Only the seconds shift, and the nanoseconds are kept. For example, an mtime of 1000 with
      // ajSec 3600 must read back as 4600.
      const bool ok = d.existe && Disque::FixerDateModif(p, d.mtimeSec + r.ajSec, d.mtimeNsec) &&
                      Disque::LireInfo(p).mtimeSec == B + r.ajSec;
      if (!ok) probleme = true;
    }
    if (r.verrouil == VerrouFermer && !verrouille && !Disque::Verrouiller(p)) return false;
    // An unconfirmed rename fails here only if no date problem was already recorded.
    if (change && !probleme && W != N) return false;
    return true;
  };
  if (!guarded()) probleme = true;
  res.probleme = probleme;
  res.marquer = probleme;
  return res;
}
