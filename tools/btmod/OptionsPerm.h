#pragma once
// What the batch-permissions window's controls say when "Traiter" is
// pressed: the input of the permission command list.

#include <QString>

#include "tools/btmod/CasesPerm.h"

namespace Btmod {

struct OptionsPerm {
  QString chemin;               // native absolute path of the item (never a link: its target)
  bool dossier = false;         // the item is a folder (DpEltPermDoss)
  bool sousRep = false;         // CheckBoxSsRep: also everything inside the folder
  bool deverrouiller = false;   // CheckBoxDeVerr
  bool effXattrs = false;       // CheckBoxEffXattrs
  bool effAcl = false;          // CheckBoxEffACL
  QString possesseur;           // PopMenuUser's row text; empty for row 0 (keep the owner)
  QString groupe;               // PopMenuGroup's row text; empty for row 0 (keep the group)
  CasesPerm cases = CasesPerm::indeterminees();
};

}  // namespace Btmod
