#include "tools/btmod/ParcoursPerm.h"

#include <fcntl.h>

#include <cstring>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/TreeWalker.h"

namespace Btmod {

ParcoursArbre parcoursArbre() {
  return [](const QString& sommet, const EtapeElement& etape, const DemandeArret& arret, QString* erreur) {
    bool ok = true;
    const auto echec = [&](const QString& raison) {
      if (ok && erreur) *erreur = raison;
      ok = false;
    };
    const auto arreter = [&arret] { return arret && arret(); };

    QString e;
    // The top by its path: only its last name is never followed.
    if (!etape(AT_FDCWD, platform::encodeName(platform::withoutFinalSlash(sommet)), &e)) echec(e);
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
    if (!marche.walk(sommet)) return false;
    return ok;
  };
}

}  // namespace Btmod
