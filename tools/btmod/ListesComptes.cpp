#include "tools/btmod/ListesComptes.h"

#include <QSet>
#include <algorithm>

namespace Btmod {

namespace {
constexpr qint64 kUidNobody = 65534;

bool offert(const QString& nom) { return !nom.isEmpty() && !nom.startsWith(u'-'); }

// Appends the names of `noms` that are not yet listed, sorted.
void ajouterTries(QStringList noms, QStringList& liste, QSet<QString>& vus) {
  std::sort(noms.begin(), noms.end());
  for (const QString& n : noms)
    if (!vus.contains(n)) {
      vus.insert(n);
      liste << n;
    }
}

// The names not yet listed, in two sorted blocks: without, then with a leading "_".
void ajouterEnDeuxBlocs(const QStringList& noms, QStringList& liste, QSet<QString>& vus) {
  QStringList sans, avec;
  for (const QString& n : noms)
    if (offert(n) && !vus.contains(n)) (n.startsWith(u'_') ? avec : sans) << n;
  ajouterTries(std::move(sans), liste, vus);
  ajouterTries(std::move(avec), liste, vus);
}
}  // namespace

QString rangeeGarder() { return QString(QChar(0x29BB)) + QString(10, u'-'); }

ListesComptes CreerPopupM(const Seams::SystemAccounts& comptes) {
  ListesComptes l;
  QSet<QString> vus;
  vus.reserve(comptes.users.size() + 2);

  QStringList reguliers, tous;
  tous.reserve(comptes.users.size());
  for (const auto& u : comptes.users) {
    tous << u.name;
    if (offert(u.name) && u.uid >= comptes.uidMin && u.uid <= comptes.uidMax && u.uid != kUidNobody)
      reguliers << u.name;
  }
  ajouterTries(std::move(reguliers), l.TabUsers, vus);
  l.rootParmiReguliers = vus.contains(QStringLiteral("root"));
  l.guestParmiReguliers = vus.contains(QStringLiteral("Guest"));
  ajouterTries({QStringLiteral("root")}, l.TabUsers, vus);
  ajouterTries({QStringLiteral("Guest")}, l.TabUsers, vus);
  ajouterEnDeuxBlocs(tous, l.TabUsers, vus);

  QSet<QString> groupesVus;
  groupesVus.reserve(comptes.groups.size());
  ajouterEnDeuxBlocs(comptes.groups, l.TabGroups, groupesVus);
  return l;
}

int rangeeCompte(const QStringList& tab, const QString& nom) { return int(tab.indexOf(nom)) + 1; }

}  // namespace Btmod
