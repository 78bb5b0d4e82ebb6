#include "engine/Traitement.h"

#include <QFileInfo>

#include "engine/Disque.h"
#include "engine/NouveauNom.h"
#include "platform/PathText.h"

namespace {
qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

bool RefixerDate(int dossierFd, const QByteArray& nom, qint64 dateMs) {
  return Disque::FixerDateModifNom(dossierFd, nom, dateMs) &&
         Disque::LireInfoDans(dossierFd, nom).mtimeSec == floorDiv(dateMs, 1000);
}

ResultatTraitement TraiterFichDisque(const QString& chemin, const QString& W, bool dossier,
                                     bool verrouille, const ReglagesTraitement& r,
                                     const std::function<bool(const QString&)>& hookDossier, const ElementLu* lu) {
  ResultatTraitement res;
  res.chemin = chemin;
  if (W == MarqueManquant) {
    res.probleme = true;
    return res;
  }
  const QString dir = platform::parentPath(chemin);
  QString N = platform::itemName(chemin);
  const int fd = lu ? lu->dossierFd : -1;
  // The element read where it stands now: one name in its open folder, else its whole path.
  auto lire = [&] {
    return fd >= 0 ? Disque::LireInfoDans(fd, Disque::Encoder(platform::itemName(res.chemin)))
                   : Disque::LireInfo(res.chemin);
  };
  const Disque::Info avant = lu ? lu->info : lire();
  // The last reading of the element, and whether no step changed it since:
  // a reading that is still true serves the next check instead of a new one.
  Disque::Info dernier = avant;
  bool aJour = true;
  bool probleme = !avant.exists;
  const bool change = W != N;

  auto guarded = [&]() -> bool {
    if (!avant.exists) return false;
    if (r.verrouil == VerrouOuvrir && verrouille) {
      aJour = false;
      if (!Disque::DeverrouillerDans(fd, res.chemin, avant)) return false;
    }
    // A locked element that is not unlocked first is not renamed nor dated:
    // what the preview promised ("∆"), even though this disk would let it be.
    const bool bloque = verrouille && r.verrouil != VerrouOuvrir;
    if (change) {
      if (bloque) return false;
      // "/", "." and ".." are refused by Renommer as well; nothing is ever replaced.
      if (!Disque::RenommerDans(fd, res.chemin, W)) return false;
      res.renomme = true;
      res.chemin = platform::joinPath(dir, W);
      // Read back: the renamed item is the one read before.
      dernier = lire();
      aJour = true;
      N = dernier.exists && dernier.inode == avant.inode && dernier.device == avant.device ? W : QString();
    }
    if (!dossier) {
      if (MasquageRefuse(dossier, r.masqueExt)) return false;
    } else if (r.appelerHookDossier && hookDossier) {
      aJour = false;
      if (!hookDossier(res.chemin)) return false;
    }
    // The date step has a guard of its own. It goes through the open folder
    // too: a folder swapped meanwhile cannot send it to another item.
    if (bloque && (r.modifDate == DateFixe || r.modifDate == DateDecaler)) {
      probleme = true;
    } else if (r.modifDate == DateFixe) {
      res.dateMs = r.dateMs;
      aJour = false;
      if (Disque::FixerDateModifDans(fd, res.chemin, r.dateMs)) {
        dernier = lire();
        aJour = true;
        res.dateFixee = dernier.mtimeSec == floorDiv(r.dateMs, 1000);
      }
      if (!res.dateFixee) probleme = true;
    } else if (r.modifDate == DateDecaler) {
      const Disque::Info d = aJour ? dernier : lire();
      const qint64 B = d.mtimeSec;
      res.dateMs = (d.mtimeSec + r.ajSec) * 1000 + d.mtimeNsec / 1000000;
      aJour = false;
      if (d.exists && Disque::FixerDateModifDans(fd, res.chemin, res.dateMs)) {
        dernier = lire();
        aJour = true;
        res.dateFixee = dernier.mtimeSec == B + r.ajSec;
      }
      if (!res.dateFixee) probleme = true;
    }
    // Only regular files have a locked state: locking a folder or a link
    // changes nothing and is no failure.
    if (r.verrouil == VerrouFermer && !verrouille && avant.isFile) {
      aJour = false;
      if (!Disque::VerrouillerDans(fd, res.chemin, avant)) return false;
    }
    if (change && !probleme && W != N) return false;
    return true;
  };
  if (!guarded()) {
    probleme = true;
    aJour = false;  // after a failure, nothing is taken for granted
  }
  res.etat = aJour ? dernier : lire();
  res.probleme = probleme;
  res.marquer = probleme;
  return res;
}
