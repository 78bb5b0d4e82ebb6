#include "engine/Traitement.h"

#include "engine/Disque.h"
#include "engine/NouveauNom.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"

qint64 SecondesDeDate(qint64 dateMs) { return dateMs >= 0 ? dateMs / 1000 : -((-dateMs + 999) / 1000); }

bool RefixerDate(int dossierFd, const QByteArray& nom, const platform::ItemIdentity& element, qint64 dateMs) {
  if (!Disque::FixerDateModifDans(dossierFd, nom, element, dateMs)) return false;
  const Disque::Info lu = Disque::LireInfoDans(dossierFd, nom);
  return element.matches(lu.identity()) && lu.mtimeSec == SecondesDeDate(dateMs);
}

ResultatTraitement TraiterFichDisque(const QString& chemin, const QString& W, bool dossier, bool verrouille,
                                     const ReglagesTraitement& r, const ElementLu& lu,
                                     const std::function<bool(const QString&)>& hookDossier) {
  ResultatTraitement res;
  res.chemin = chemin;
  if (W == MarqueManquant) {
    res.probleme = true;
    return res;
  }
  const QString dir = platform::parentPath(chemin);
  const QString ancien = platform::itemName(chemin);
  const int fd = lu.dossierFd;
  // The element's name in its open folder, as it stands now.
  QByteArray nom = Disque::Encoder(ancien);
  auto lire = [&] { return fd >= 0 ? Disque::LireInfoDans(fd, nom) : Disque::Info(); };
  const Disque::Info& avant = lu.info;
  // The row's item: every step acts on it alone. Where a rename gives it
  // another number under its new name (sshfs), that one is it too: what was
  // held before the rename keeps the old one.
  const platform::ItemIdentity element = avant.identity();
  platform::ItemIdentity sousNouveauNom;
  auto estElement = [&](const platform::ItemIdentity& id) { return element.matches(id) || sousNouveauNom.matches(id); };
  // The last reading of the element, and whether no step changed it since:
  // a reading that is still true serves the next check instead of a new one.
  Disque::Info dernier = avant;
  bool aJour = true;
  bool probleme = !avant.exists;
  const bool change = W != ancien;
  // The row's item held by a descriptor for the steps that change the item
  // itself (unlock, date, lock): they then reach it alone, wherever its name
  // goes, with no look-up of their own. The caller's, held since its read;
  // else one held here at the first such step, under the name the item has
  // then, and checked.
  Disque::Tenu propre;
  bool tenuCherche = false, repris = false;
  auto tenir = [&]() -> Disque::Tenu* {
    tenuCherche = true;
    propre = Disque::TenirDans(fd, nom);
    if (!estElement(propre.opened().identity())) propre = {};
    return propre.ok() ? &propre : nullptr;
  };
  auto tenu = [&]() -> Disque::Tenu* {
    if (tenuCherche) return propre.ok() ? &propre : nullptr;
    if (lu.tenu) return lu.tenu->ok() && estElement(lu.tenu->opened().identity()) ? lu.tenu : nullptr;
    return tenir();
  };
  // A step on the item held. Where the file system has no rename flags, a
  // file is renamed by a link, and a FUSE file system then reaches it no
  // longer through a descriptor opened under its old name (its cached
  // attributes may still answer a look): a step that failed after a rename
  // by a link is done once more on the item held anew under its new name,
  // and checked.
  auto surLeTenu = [&](const auto& etape) -> bool {
    const Disque::Tenu* t = tenu();
    if (t && etape(*t)) return true;
    if (!t || !res.renomme || repris || !sousNouveauNom.known()) return false;
    repris = true;
    aJour = false;
    t = tenir();
    return t && etape(*t);
  };

  auto guarded = [&]() -> bool {
    if (!avant.exists || fd < 0) return false;
    if (r.verrouil == VerrouOuvrir && verrouille) {
      aJour = false;
      if (!surLeTenu(Disque::DeverrouillerTenu)) return false;
    }
    // A locked element that is not unlocked first is not renamed nor dated:
    // what the preview promised ("∆"), even though this disk would let it be.
    const bool bloque = verrouille && r.verrouil != VerrouOuvrir;
    if (change) {
      if (bloque) return false;
      // "/", "." and ".." are refused by RenommerDans as well; nothing is ever replaced.
      platform::Moved moved;
      moved.expected = element;
      moved.seen = aJour ? lu.vu : nullptr;  // read just before, nothing done since
      moved.waiting = lu.departs;
      moved.folder = lu.dossier;
      const bool renomme = Disque::RenommerDans(fd, res.chemin, W, moved);
      for (const platform::LeftName& l : moved.left)
        res.laisses << platform::joinPath(dir, platform::decodeName(l.name));
      if (!renomme) return false;
      sousNouveauNom = moved.landed;
      // Linux renames by name: another item put under the old name since it
      // was read would have been renamed instead. Read back, the new name must
      // hold the row's item; another item there goes back to its name, if it
      // is still that item (never replacing), and the row fails. One that
      // cannot go back is said: it bears a name it was never given.
      const QByteArray nouveau = Disque::Encoder(W);
      dernier = Disque::LireApresRenommage(fd, nouveau, moved);
      aJour = true;
      if (!estElement(dernier.identity())) {
        QByteArray laisse;
        if (dernier.exists && !Disque::RemettreDans(fd, nouveau, dernier.identity(), nom, laisse))
          res.autreNonRemis = platform::joinPath(dir, laisse.isEmpty() ? W : platform::decodeName(laisse));
        return false;
      }
      res.renomme = true;
      res.renumerote = sousNouveauNom;
      res.chemin = platform::joinPath(dir, W);
      nom = nouveau;
      // The item held goes by its new name from now on.
      if (lu.tenu) lu.tenu->setName(nom);
      else if (propre.ok()) propre.setName(nom);
    }
    if (!dossier) {
      if (MasquageRefuse(dossier, r.masqueExt)) return false;
    } else if (r.appelerHookDossier && hookDossier) {
      aJour = false;
      if (!hookDossier(res.chemin)) return false;
    }
    // The date steps reach the item held, and read it back through it:
    // neither a folder swapped meanwhile nor another item under its name is dated.
    if (bloque && (r.modifDate == DateFixe || r.modifDate == DateDecaler)) {
      probleme = true;
    } else if (r.modifDate == DateFixe) {
      res.dateMs = r.dateMs;
      aJour = false;
      res.dateFixee = surLeTenu([&](const Disque::Tenu& t) {
        if (!Disque::FixerDateModifTenu(t, r.dateMs)) return false;
        dernier = Disque::LireTenu(t);
        aJour = true;
        return estElement(dernier.identity()) && dernier.mtimeSec == SecondesDeDate(r.dateMs);
      });
      if (!res.dateFixee) probleme = true;
    } else if (r.modifDate == DateDecaler) {
      // The last reading, while still true, gives the date to shift.
      bool dernierSert = aJour;
      aJour = false;
      res.dateFixee = surLeTenu([&](const Disque::Tenu& t) {
        const Disque::Info d = dernierSert ? dernier : Disque::LireTenu(t);
        dernierSert = false;
        const qint64 B = d.mtimeSec;
        res.dateMs = (d.mtimeSec + r.ajSec) * 1000 + d.mtimeNsec / 1000000;
        if (!estElement(d.identity()) || !Disque::FixerDateModifTenu(t, res.dateMs)) return false;
        dernier = Disque::LireTenu(t);
        aJour = true;
        return estElement(dernier.identity()) && dernier.mtimeSec == B + r.ajSec;
      });
      if (!res.dateFixee) probleme = true;
    }
    // Only regular files have a locked state: locking a folder or a link
    // changes nothing and is no failure.
    if (r.verrouil == VerrouFermer && !verrouille && avant.isFile) {
      aJour = false;
      if (!surLeTenu(Disque::VerrouillerTenu)) return false;
    }
    return true;
  };
  if (!guarded()) {
    probleme = true;
    aJour = false;  // after a failure, nothing is taken for granted
  }
  res.etat = aJour ? dernier : lire();
  // What its name holds now is the element's state only when it is the element.
  if (!estElement(res.etat.identity())) res.etat = {};
  res.probleme = probleme;
  res.marquer = probleme;
  return res;
}
