#pragma once
// One cleaning run below a chosen folder. It holds what the run needs (the
// names to delete, the confirmation and the stop) and gathers the report
// (NettoiEtat).
//
// The shared tree walker lists each folder; every item of a folder is
// examined before any is deleted, the folder's deletions come before its
// subfolders are entered, a matched folder is deleted whole and never
// entered, and the chosen folder itself is never examined. Links are never
// followed: a matched link is deleted itself. The chosen folder is held from
// the start, checked against the folder picked; each deletion goes through
// the descriptor of the folder being cleaned, which the walk reached from the
// held folder one name at a time without following a link, and removes the
// matched item as it was when met (looked at then, before any question), or
// nothing: another item found under its name is a failed deletion.

#include <QString>
#include <QStringList>

#include "platform/ItemIdentity.h"
#include "util/Reponse.h"
#include "tools/cldoss/NettoiEtat.h"

class NettoiRun : public NettoiEtat {
 public:
  using NettoiEtat::NettoiEtat;

  // The whole run below `dossierChoisi` (native path), the folder `identite`
  // when known (another folder found there: its #E1 line, nothing touched).
  // Ends early once a stop is asked; the items a folder had queued are then
  // reported, not deleted.
  void parcourir(const QString& dossierChoisi, const platform::ItemIdentity& identite = {});

  // The report lines sorted as the end of the run shows them: every #E1
  // before every #E2.
  QStringList rapportTrie() const;

  // The confirmation dialog's answer. A box nobody answered stops the run, as
  // "Arrêter" does: nothing more is deleted. A box a person closed without a
  // button (its title bar) keeps the item, and the run goes on.
  static ReponseSupp reponseDialogue(Fncts::Reponse reponse);
};
