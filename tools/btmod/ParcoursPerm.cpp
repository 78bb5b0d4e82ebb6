/*
 * Hands each item below a held folder to a step: the top first, by its own descriptor and an empty
 * name, then each entry the shared walker meets, by its folder's descriptor and its name. A
 * failure is recorded and the walk goes on; the result is false when any step or folder read
 * failed, or when the walker returns false.
 */
#include "tools/btmod/ParcoursPerm.h"

#include <cstring>

#include "platform/TreeWalker.h"

namespace Btmod {

ParcoursArbre parcoursArbre() {
  return [](int sommetFd, const QString& sommet, const EtapeElement& etape, const DemandeArret& arret,
            QString* erreur) {
    bool ok = true;
    // Only the first failure's reason reaches erreur; later ones just keep ok false.
    const auto echec = [&](const QString& raison) {
      if (ok && erreur) *erreur = raison;
      ok = false;
    };
    const auto arreter = [&arret] { return arret && arret(); };

    QString e;
    if (!etape(sommetFd, QByteArray(), &e)) echec(e);
    // A stop asked here returns false before any child is visited.
    if (arreter()) return false;

    using platform::TreeWalker;
    TreeWalker marche(
        platform::WalkOptions{},
        [&](const platform::WalkEntry& el) {
          // The name's bytes stay in place for the visit: no copy.
          const QByteArray nom = QByteArray::fromRawData(el.name.data(), qsizetype(el.name.size()));
          QString raison;
          if (!etape(el.folderFd, nom, &raison)) echec(raison);
          return el.isFolder() ? TreeWalker::Step::Enter : TreeWalker::Step::Next;
        },
        [&](const QString& dossier, int err) { echec(dossier + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err))); },
        arreter);
    // The held folder itself, opened again from its descriptor: never its path.
    if (!marche.walkAt(sommetFd, QByteArrayLiteral("."), sommet)) return false;
    return ok;
  };
}

}  // namespace Btmod
