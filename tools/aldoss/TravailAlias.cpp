#include "tools/aldoss/TravailAlias.h"

#include <string_view>

#include "platform/AliasRacine.h"
#include "platform/PathText.h"
#include "platform/RecreationLien.h"
#include "platform/TreeWalker.h"
#include "tools/aldoss/AliasRun.h"

namespace TravailAlias {

namespace {
// The name ends with ".lnk": an alias even when it is not a link.
bool finLnk(std::string_view nom) { return nom.size() >= 4 && nom.substr(nom.size() - 4) == ".lnk"; }

ReponseAlias reponse(int r) {
  switch (r) {
    case CreerAlias:
      return ReponseAlias::CreerAlias;
    case Arreter:
    case ContexteTravail::SansReponse:  // no answer: its window or job went, nothing more is done
      return ReponseAlias::Arreter;
    default:  // "Ne pas créer Alias"
      return ReponseAlias::NePasCreer;
  }
}
}  // namespace

ResultatAlias executer(const EntreeAlias& e, ContexteTravail& ctx) {
  bool arretReponse = false;  // the answer "Arrêter": this run only
  AliasOps ops;
  ops.arretDemande = [&] { return arretReponse || ctx.arret(); };
  ops.demanderArret = [&] { arretReponse = true; };
  if (!e.memoriser && e.confirmer)
    ops.confirmer = [&ctx](const QString& question) {
      const int r = ctx.confirmer(question);
      // A stop asked while the question was on screen outweighs its answer.
      return ctx.arret() ? ReponseAlias::Arreter : reponse(r);
    };

  const platform::AliasRacine racine(e.dossier, e.identite);
  AliasRun run(racine, e.memoriser, e.vrifExtLnk, ops);
  if (!racine.valide()) {
    // Gone or unreadable since it was chosen: a folder that could not be read.
    run.dossierIllisible(e.dossier);
  } else {
    if (!e.memoriser)
      for (const QString& ligne : e.lignes) {
        if (run.arretDemande()) break;
        run.ligneListe(ligne);
      }
    platform::WalkOptions options;
    options.childrenFirst = true;
    options.skipTemporaries = true;
    platform::TreeWalker marche(
        options,
        [&run](const platform::WalkEntry& en) {
          // A plain child costs its directory entry only: no path, no text.
          if (!en.isLink() && !finLnk(en.name))
            return en.isFolder() ? platform::TreeWalker::Step::Enter : platform::TreeWalker::Step::Next;
          const bool entrer = run.enfant(en.folderFd, platform::withoutFinalSlash(*en.folderPath), en.nameText(),
                                         en.isLink(), en.isFolder());
          return entrer ? platform::TreeWalker::Step::Enter : platform::TreeWalker::Step::Next;
        },
        [&run](const QString& dossier, int) { run.dossierIllisible(dossier); },
        [&run] { return run.arretDemande(); });
    // Where links are re-created, those a killed run left half-way go, and
    // what else such a run left goes or is said.
    if (!e.memoriser)
      marche.setTemporaryHook([&run](const platform::WalkEntry& en) {
        const QByteArrayView nom(en.name.data(), qsizetype(en.name.size()));
        if (!platform::retirerLienAbandonne(en.folderFd, nom))
          run.reste(en.folderFd, platform::withoutFinalSlash(*en.folderPath), nom.toByteArray());
      });
    if (!run.arretDemande()) marche.walkAt(racine.fd(), ".", racine.chemin());
  }

  ResultatAlias r;
  r.arrete = run.arretDemande();
  r.lignesListe = run.lignesListe();
  r.rapport = run.rapportTrie();  // sorted here, off the interface thread
  r.laisses = run.laisses();
  return r;
}

}  // namespace TravailAlias
