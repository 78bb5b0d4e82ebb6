#pragma once
// The permission command list of the batch-permissions window: at most five
// commands, always in this order, each present only when asked for:
//   1 unlock the files inside the folder   (unlock on a folder with recursion)
//   2 clear the extended attributes        (CheckBoxEffXattrs)
//   3 clear the access lists               (CheckBoxEffACL)
//   4 chown [-R] owner[:group] P           (an owner or a group chosen)
//   5 chmod [-R] clauses P                 (a box not indeterminate)
// "-R" and the recursive forms when the item is a folder and CheckBoxSsRep
// is checked. P is the item's path in single quotes.
//
// A clause never uses "=": "u=rw" would also clear the set-user-ID,
// set-group-ID and sticky bits, which the window neither shows nor reads.
// Each class gets "+" with its checked bits and "-" with its unchecked ones
// ("u+rw-x"; all unchecked: "u-rwx"), the special bits kept.
//
// chown comes only for an owner or a group that differs from the item's own
// (restating one would still make the kernel clear the set-user-ID and
// set-group-ID bits), and those bits, which it clears, are set back after it
// (the lines say how in the shell). An account whose name is not text (bytes
// that are not UTF-8) is named by its number, "+N", which chown never takes
// for a name; the run names every account so. Names of items that are not
// text are quoted in bash's $'\xHH' form, the same bytes.
//
// Steps 1 to 3 have no Linux command: the program does them itself (see
// platform/PermSteps.h), and the line shown is the Linux command line that
// does the same with the tools of the Debian packages findutils, attr and acl.

#include <QList>
#include <QString>

#include "platform/ItemIdentity.h"
#include "tools/btmod/CommandePerm.h"
#include "tools/btmod/OptionsPerm.h"

namespace Btmod {

struct ListePerm {
  QList<CommandePerm> commandes;
  // The item every command acts on: its path, its identity and what could be
  // seen of it when it was chosen.
  QString chemin;
  platform::ItemIdentity element;
  platform::ItemLook vu;
  // Unlock asked on a folder without recursion: the unlock is left out, and
  // the window shows its internal message about it.
  bool deverrouillageSansSousRep = false;

  bool estVide() const { return commandes.isEmpty(); }
  // The lines joined by " && ", with no line end: the clipboard form.
  QString formePressePapiers() const;
};

// The clause of one class (0 owner "u", 1 group "g", 2 others "o"); empty
// when its three boxes are indeterminate.
QString RetCodePerm(int classe, const CasesPerm& cases);

// The list for the item and the window's settings.
ListePerm ChgtUsrGrpPerm(const OptionsPerm& options);

// A path in single quotes, each "'" written "'\''"; bytes that are not
// UTF-8 (see NameCodec.h) in bash's $'\xHH' form, next to the rest.
QString citerChemin(const QString& chemin);
// An account name as is when it holds only letters, digits, ".", "_" and
// "-" (ASCII), else quoted like a path.
QString citerCompte(const QString& nom);
// A name that goes out as text and comes back as the same bytes.
bool estTexte(const QString& nom);

}  // namespace Btmod
