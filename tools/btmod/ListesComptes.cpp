#include "tools/btmod/ListesComptes.h"

#include <algorithm>
#include <vector>

namespace Btmod {

namespace {
constexpr qint64 kUidNobody = 65534;

// A name and the block it belongs to; a name met in several blocks is listed
// in the first one only.
struct Entree {
  const QString* nom;
  int bloc;
  qint64 id;
};

bool offert(const QString& nom) { return !nom.isEmpty() && !nom.startsWith(u'-'); }

// One sort by name (then block) puts every repeat of a name next to its
// first place; keeping the first of each run and then taking the blocks in
// order gives each block sorted, with no name twice. The sort is stable, so
// a name given twice in one block keeps the number of the first.
void enBlocs(std::vector<Entree>& entrees, int blocs, QStringList& noms, QList<qint64>& ids) {
  std::stable_sort(entrees.begin(), entrees.end(), [](const Entree& a, const Entree& b) {
    const int c = a.nom->compare(*b.nom);
    return c != 0 ? c < 0 : a.bloc < b.bloc;
  });
  entrees.erase(std::unique(entrees.begin(), entrees.end(),
                            [](const Entree& a, const Entree& b) { return *a.nom == *b.nom; }),
                entrees.end());
  std::vector<std::vector<const Entree*>> parBloc(blocs);
  for (const Entree& e : entrees) parBloc[e.bloc].push_back(&e);
  noms.reserve(qsizetype(entrees.size()));
  ids.reserve(qsizetype(entrees.size()));
  for (const auto& b : parBloc)
    for (const Entree* e : b) {
      noms << *e->nom;
      ids << e->id;
    }
}
}  // namespace

QString rangeeGarder() { return QString(QChar(0x29BB)) + QString(10, u'-'); }

ListesComptes CreerPopupM(const Seams::SystemAccounts& comptes) {
  enum { Reguliers, Root, Guest, Autres, Souligne, BlocsUtilisateurs };
  const QString root = QStringLiteral("root"), guest = QStringLiteral("Guest");
  ListesComptes l;
  std::vector<Entree> entrees;
  entrees.reserve(comptes.users.size() + 2);
  qint64 uidRoot = -1, uidGuest = -1;
  for (const auto& u : comptes.users) {
    if (!offert(u.name)) continue;
    if (u.name == root && uidRoot < 0) uidRoot = u.uid;
    if (u.name == guest && uidGuest < 0) uidGuest = u.uid;
    if (u.uid >= comptes.uidMin && u.uid <= comptes.uidMax && u.uid != kUidNobody) {
      entrees.push_back({&u.name, Reguliers, u.uid});
      l.rootParmiReguliers = l.rootParmiReguliers || u.name == root;
      l.guestParmiReguliers = l.guestParmiReguliers || u.name == guest;
    } else {
      entrees.push_back({&u.name, u.name.startsWith(u'_') ? Souligne : Autres, u.uid});
    }
  }
  entrees.push_back({&root, Root, uidRoot});
  entrees.push_back({&guest, Guest, uidGuest});
  enBlocs(entrees, BlocsUtilisateurs, l.TabUsers, l.IdsUsers);

  std::vector<Entree> groupes;
  groupes.reserve(comptes.groups.size());
  for (const auto& g : comptes.groups)
    if (offert(g.name)) groupes.push_back({&g.name, g.name.startsWith(u'_') ? 1 : 0, g.gid});
  enBlocs(groupes, 2, l.TabGroups, l.IdsGroups);
  return l;
}

int rangeeCompte(const QStringList& tab, const QString& nom) { return int(tab.indexOf(nom)) + 1; }

}  // namespace Btmod
