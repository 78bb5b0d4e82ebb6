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
};

bool offert(const QString& nom) { return !nom.isEmpty() && !nom.startsWith(u'-'); }

// One sort by name (then block) puts every repeat of a name next to its
// first place; keeping the first of each run and then taking the blocks in
// order gives each block sorted, with no name twice.
QStringList enBlocs(std::vector<Entree>& entrees, int blocs) {
  std::sort(entrees.begin(), entrees.end(), [](const Entree& a, const Entree& b) {
    const int c = a.nom->compare(*b.nom);
    return c != 0 ? c < 0 : a.bloc < b.bloc;
  });
  entrees.erase(std::unique(entrees.begin(), entrees.end(),
                            [](const Entree& a, const Entree& b) { return *a.nom == *b.nom; }),
                entrees.end());
  std::vector<QStringList> parBloc(blocs);
  for (const Entree& e : entrees) parBloc[e.bloc] << *e.nom;
  QStringList liste;
  liste.reserve(qsizetype(entrees.size()));
  for (const QStringList& b : parBloc) liste += b;
  return liste;
}
}  // namespace

QString rangeeGarder() { return QString(QChar(0x29BB)) + QString(10, u'-'); }

ListesComptes CreerPopupM(const Seams::SystemAccounts& comptes) {
  enum { Reguliers, Root, Guest, Autres, Souligne, BlocsUtilisateurs };
  const QString root = QStringLiteral("root"), guest = QStringLiteral("Guest");
  ListesComptes l;
  std::vector<Entree> entrees;
  entrees.reserve(comptes.users.size() + 2);
  for (const auto& u : comptes.users) {
    if (!offert(u.name)) continue;
    if (u.uid >= comptes.uidMin && u.uid <= comptes.uidMax && u.uid != kUidNobody) {
      entrees.push_back({&u.name, Reguliers});
      l.rootParmiReguliers = l.rootParmiReguliers || u.name == root;
      l.guestParmiReguliers = l.guestParmiReguliers || u.name == guest;
    } else {
      entrees.push_back({&u.name, u.name.startsWith(u'_') ? Souligne : Autres});
    }
  }
  entrees.push_back({&root, Root});
  entrees.push_back({&guest, Guest});
  l.TabUsers = enBlocs(entrees, BlocsUtilisateurs);

  std::vector<Entree> groupes;
  groupes.reserve(comptes.groups.size());
  for (const QString& g : comptes.groups)
    if (offert(g)) groupes.push_back({&g, g.startsWith(u'_') ? 1 : 0});
  l.TabGroups = enBlocs(groupes, 2);
  return l;
}

int rangeeCompte(const QStringList& tab, const QString& nom) { return int(tab.indexOf(nom)) + 1; }

}  // namespace Btmod
