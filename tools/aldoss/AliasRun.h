#pragma once
// One alias run (memorise or restore), for the tree walker's callbacks and
// the job runner. The walker starts at the chosen folder held open
// (racine.fd(), whose path is racine.chemin()), never follows a link, and
// hands every child to enfant() with its folder's descriptor; it
// enters the children for which enfant() says so, after the whole folder.
// A restore run first takes the list file's lines through ligneListe().
// The run gathers the list lines (memorise) and the report lines; the list
// file writer and the report text are the caller's.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

#include "tools/aldoss/ListeAlias.h"
#include "util/Reponse.h"

namespace platform {
class AliasRacine;
}

// The answers of the confirmation ("Créer Alias" / "Ne pas créer Alias" / "Arrêter").
enum class ReponseAlias { CreerAlias, NePasCreer, Arreter };

struct AliasOps {
  std::function<bool()> arretDemande;   // the stop request, read before each child
  std::function<void()> demanderArret;  // the answer "Arrêter"
  // Asks before each re-creation with the question text (the link's display
  // path, a line break, the listed target's); blocking (the job runner's
  // bridge). Empty: no confirmation.
  std::function<ReponseAlias(const QString& question)> confirmer;
};

class AliasRun {
 public:
  // memoriser: memorise mode, else restore. vrifExtLnk: the ".lnk" check of memorise mode.
  AliasRun(const platform::AliasRacine& racine, bool memoriser, bool vrifExtLnk, AliasOps ops);

  // Restore: the parse step for one line of the list file (no line end).
  void ligneListe(QStringView ligne);

  // The walker, before each child of a folder: false once a stop is asked.
  bool continuer() const { return !arretDemande(); }
  // One child of `dossier` (native path; the folder listed, open at
  // dossierFd), as listed: a link is never a folder. Aliases are memorised or
  // restored here, through that folder; a restore replaces only the alias it
  // inspected (its identity read before its target), whatever is put under
  // its name while the question is open. A re-created link holds its target
  // relative to `dossier` (which begins with the chosen folder's canonical
  // path) and is read back: one that does not read back as written is
  // reported (#R9). True: a real folder to enter.
  bool enfant(int dossierFd, const QString& dossier, const QString& nom, bool estLien, bool estDossierReel);
  // A folder that could not be read: " • #M1" or " • #R1" TAB its display path.
  void dossierIllisible(const QString& dossier);
  // Restore: the child `octets` of `dossier` (open at dossierFd), when a
  // killed run left it (platform/Leftovers.h), is removed where it is proven
  // the program's own, else said with the re-creations' places. True when
  // it was such a leftover: not a link of the user's to restore.
  bool reste(int dossierFd, const QString& dossier, const QByteArray& octets);

  bool arretDemande() const { return ops_.arretDemande && ops_.arretDemande(); }
  // Memorise: the list lines, in the order met (file form, without line end).
  const QStringList& lignesListe() const { return lignesListe_; }
  // The report lines in the order met (TabLogErr), and sorted as shown.
  const QStringList& lignes() const { return lignes_; }
  QStringList rapportTrie() const;
  // Restore: where re-creations left items under names the user did not
  // give (util/LaisseSous.h), in the order met.
  const QStringList& laisses() const { return laisses_; }
  const ListeAlias& liste() const { return liste_; }

  // The confirmation dialog's answer. A box nobody answered stops the run, as
  // "Arrêter" does: no link is made. A box a person closed without a button
  // (its title bar) leaves the link, and the run goes on.
  static ReponseAlias reponseDialogue(Fncts::Reponse reponse);

 private:
  const platform::AliasRacine& racine_;
  bool memoriser_;
  bool vrifExtLnk_;
  AliasOps ops_;
  ListeAlias liste_;
  QStringList lignesListe_;
  QStringList lignes_;
  QStringList laisses_;
};
