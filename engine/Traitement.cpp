#include "engine/Traitement.h"

#include <QFileInfo>

#include "engine/Disque.h"
#include "engine/NouveauNom.h"
#include "platform/PathText.h"

namespace {
qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

bool RefixerDate(const QString& chemin, qint64 dateMs) {
  return Disque::FixerDateModif(chemin, dateMs) && Disque::LireInfo(chemin).mtimeSec == floorDiv(dateMs, 1000);
}

ResultatTraitement TraiterFichDisque(const QString& chemin, const QString& W, bool dossier,
                                     bool verrouille, const ReglagesTraitement& r,
                                     const std::function<bool(const QString&)>& hookDossier) {
  ResultatTraitement res;
  res.chemin = chemin;
  if (W == MarqueManquant) {
    res.probleme = true;
    return res;
  }
  const QString dir = platform::parentPath(chemin);
  QString N = platform::itemName(chemin);
  QByteArray p = Disque::Encoder(chemin);
  const Disque::Info avant = Disque::LireInfo(p);
  bool probleme = !avant.exists;
  const bool change = W != N;

  auto guarded = [&]() -> bool {
    if (!avant.exists) return false;
    if (r.verrouil == VerrouOuvrir && verrouille && !Disque::Deverrouiller(res.chemin)) return false;
    // A locked element that is not unlocked first is not renamed nor dated:
    // what the preview promised ("∆"), even though this disk would let it be.
    const bool bloque = verrouille && r.verrouil != VerrouOuvrir;
    if (change) {
      if (bloque) return false;
      // "/", "." and ".." are refused by Renommer as well; nothing is ever replaced.
      if (!Disque::Renommer(res.chemin, W)) return false;
      res.renomme = true;
      res.chemin = platform::joinPath(dir, W);
      p = Disque::Encoder(res.chemin);
      const Disque::Info apres = Disque::LireInfo(p);
      N = apres.exists && apres.inode == avant.inode && apres.device == avant.device ? W : QString();
    }
    if (!dossier) {
      if (MasquageRefuse(dossier, r.masqueExt)) return false;
    } else if (r.appelerHookDossier && hookDossier) {
      if (!hookDossier(res.chemin)) return false;
    }
    // The date step has a guard of its own.
    if (bloque && (r.modifDate == DateFixe || r.modifDate == DateDecaler)) {
      probleme = true;
    } else if (r.modifDate == DateFixe) {
      res.dateMs = r.dateMs;
      res.dateFixee = Disque::FixerDateModif(res.chemin, r.dateMs) &&
                      Disque::LireInfo(p).mtimeSec == floorDiv(r.dateMs, 1000);
      if (!res.dateFixee) probleme = true;
    } else if (r.modifDate == DateDecaler) {
      const Disque::Info d = Disque::LireInfo(p);
      const qint64 B = d.mtimeSec;
      res.dateMs = (d.mtimeSec + r.ajSec) * 1000 + d.mtimeNsec / 1000000;
      res.dateFixee = d.exists && Disque::FixerDateModif(res.chemin, res.dateMs) &&
                      Disque::LireInfo(p).mtimeSec == B + r.ajSec;
      if (!res.dateFixee) probleme = true;
    }
    // Only regular files have a locked state: locking a folder or a link
    // changes nothing and is no failure.
    if (r.verrouil == VerrouFermer && !verrouille && avant.isFile && !Disque::Verrouiller(res.chemin)) return false;
    if (change && !probleme && W != N) return false;
    return true;
  };
  if (!guarded()) probleme = true;
  res.probleme = probleme;
  res.marquer = probleme;
  return res;
}
