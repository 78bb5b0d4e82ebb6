#pragma once
// The body of an alias run, for the job runner: the chosen folder made
// canonical once, the list file's lines parsed (restore), the tree walked by
// the shared walker from the folder held open (a folder's own links before
// those of its subfolders, links never followed, the program's own
// temporaries never taken for links of the user's; a restore removes the
// temporary links its killed runs left), each link memorised or restored by
// AliasRun. It
// runs on the job's thread, asks its questions through the job's bridge and
// hands back the list lines and the report.

#include <QString>
#include <QStringList>

#include "jobs/Travail.h"
#include "platform/AliasRacine.h"

struct EntreeAlias {
  QString dossier;          // the chosen folder (native path; a path through a link will do)
  platform::ItemIdentity identite;  // the folder it led to when picked (unknown: as found)
  bool memoriser = true;    // memorise, else restore
  bool vrifExtLnk = false;  // memorise: report links whose name lacks ".lnk"
  bool confirmer = false;   // restore: ask before each re-creation
  QStringList lignes;       // restore: the list file's lines
};

struct ResultatAlias {
  QStringList lignesListe;  // memorise: the list lines in the order met (file form, no line end)
  QStringList rapport;      // the report lines, sorted
  QStringList laisses;      // restore: where re-creations left items under names the user did not give
  bool arrete = false;      // the run ended on a stop (the user's, or the answer "Arrêter")
};

namespace TravailAlias {

// The answers of the confirmation handler: the dialog's buttons "Créer Alias",
// "Ne pas créer Alias", "Arrêter". No answer (ContexteTravail::SansReponse)
// stops the run; anything else leaves the link.
inline constexpr int CreerAlias = 1, NePasCreer = 2, Arreter = 3;

ResultatAlias executer(const EntreeAlias& entree, ContexteTravail& ctx);

}  // namespace TravailAlias
