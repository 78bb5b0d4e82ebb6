#pragma once
// What the batch-permissions window's controls say when "Traiter" is
// pressed: the input of the permission command list.

#include <QString>

#include "platform/PermItem.h"
#include "tools/btmod/CasesPerm.h"

namespace Btmod {

// An account of the owner or group menu.
struct Compte {
  QString nom;     // as the databases hold it (bytes kept, see NameCodec.h); empty: keep (row 0)
  qint64 id = -1;  // its uid or gid; -1 when no database has the name

  bool garder() const { return nom.isEmpty(); }
  bool operator==(const Compte&) const = default;
};

struct OptionsPerm {
  // The item as read when it was chosen (never a link: its target): its
  // path, its identity, its owner, group and bits.
  platform::PermItem element;
  bool dossier = false;         // the item is a folder (DpEltPermDoss)
  bool sousRep = false;         // CheckBoxSsRep: also everything inside the folder
  bool deverrouiller = false;   // CheckBoxDeVerr
  bool effXattrs = false;       // CheckBoxEffXattrs
  bool effAcl = false;          // CheckBoxEffACL
  Compte possesseur;            // PopMenuUser's row
  Compte groupe;                // PopMenuGroup's row
  CasesPerm cases = CasesPerm::indeterminees();
};

}  // namespace Btmod
