#pragma once
// The owner and group lists of the batch-permissions window, in the order the
// window shows them after its keep row "⦻----------":
//   owners: the regular login accounts (uid from UID_MIN to UID_MAX, never
//           65534), sorted; "root"; "Guest"; the other users, sorted; the
//           users whose name begins with "_", sorted;
//   groups: the groups, sorted; those whose name begins with "_", sorted.
// A name is listed once, at its first place. A name beginning with "-" is
// never offered (a command would read it as an option). Sorting and equality
// are case-sensitive, as Linux names are, and names keep their bytes (see
// NameCodec.h). Each row also knows its account's number, which the run uses.
// A name given by several accounts is listed once, with the number of the
// first the databases give (the one chown would find by that name).

#include <QString>
#include <QStringList>

#include "platform/Seams.h"

namespace Btmod {

struct ListesComptes {
  QStringList TabUsers;   // row r of PopMenuUser is TabUsers[r - 1]
  QStringList TabGroups;  // row r of PopMenuGroup is TabGroups[r - 1]
  QList<qint64> IdsUsers;   // the uid of each name of TabUsers; -1 for "root" or "Guest" where no account has it
  QList<qint64> IdsGroups;  // the gid of each name of TabGroups
  // "root" or "Guest" is itself a regular login account, so it stands in
  // the first block and is not added again.
  bool rootParmiReguliers = false;
  bool guestParmiReguliers = false;
};

// Row 0 of both menus: keep the current owner or group.
QString rangeeGarder();

ListesComptes CreerPopupM(const Seams::SystemAccounts& comptes);

// The row that shows `nom` (its first entry in `tab`, plus one); 0, the keep
// row, when it is not listed.
int rangeeCompte(const QStringList& tab, const QString& nom);

}  // namespace Btmod
