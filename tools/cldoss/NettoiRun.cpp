#include "tools/cldoss/NettoiRun.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/HeldFolder.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/TreeWalker.h"
#include "tools/cldoss/NettoiDossier.h"
#include "util/DevMessage.h"
#include "util/LaisseSous.h"

void NettoiRun::parcourir(const QString& dossierChoisi, const platform::ItemIdentity& identite) {
  // The folder picked, held: another put at its path since is never cleaned.
  platform::HeldFolder choisi;
  if (!choisi.open(dossierChoisi, identite)) {
    dossierIllisible(dossierChoisi);
    return;
  }
  using Step = platform::TreeWalker::Step;
  // The folder being examined, from its first match to the end of its children.
  std::optional<NettoiDossier> courant;
  platform::WalkOptions options;
  options.childrenFirst = true;
  options.sorted = true;  // the questions and the report in name order
  platform::TreeWalker walker(
      options,
      [&](const platform::WalkEntry& e) {
        if (!noms_.contientOctets(e.name)) return e.isFolder() ? Step::Enter : Step::Next;
        // The item matched, as it stands when it is met: what is asked about
        // and deleted is that item, or nothing.
        struct stat vu;
        const bool lu = e.lookAt(vu);
        if (!lu && errno == ENOENT) return Step::Next;  // gone since the folder was listed
        if (!courant) courant.emplace(*this, *e.folderPath);
        courant->enfant(e.nameText(), lu ? S_ISDIR(vu.st_mode) : e.isFolder(), lu ? &vu : nullptr);
        return Step::Next;
      },
      [this](const QString& dossier, int) { dossierIllisible(dossier); }, [this] { return arretDemande(); });
  walker.setFolderDone([&](const platform::WalkFolder& f) {
    if (!courant) return Step::Next;
    const int fd = f.fd;
    const QString& dossier = *f.path;
    courant->terminer([&](const QString& nom, const struct stat& vu) {
      QByteArray aCote;
      const platform::DeleteOutcome fin =
          platform::removeChosenAt(fd, platform::encodeName(nom), platform::joinPath(dossier, nom), vu,
                                   [this] { return arretDemande(); }, nullptr, false, &aCote);
      if (!aCote.isEmpty()) laisses_ << platform::joinPath(dossier, platform::decodeName(aCote));
      return fin;
    });
    courant.reset();
    return Step::Next;
  });
  walker.walkAt(choisi.fd(), ".", choisi.path(), choisi.identity());
  // Stopped in the middle of a folder: what it had queued stays, reported.
  if (courant) courant->terminer({});
}

QStringList NettoiRun::rapportTrie() const {
  QStringList l = lignes_;
  std::sort(l.begin(), l.end());
  return l;
}

ReponseSupp NettoiRun::reponseDialogue(Fncts::Reponse reponse) {
  switch (reponse) {
    case Fncts::Reponse::Action:
      return ReponseSupp::Supprimer;
    case Fncts::Reponse::Annuler:
      return ReponseSupp::NePasSupprimer;
    case Fncts::Reponse::Alterne:
    case Fncts::Reponse::Personne:
      return ReponseSupp::Arreter;
    case Fncts::Reponse::Aucune:
      // A person closed the box: the item is kept and the run goes on. No
      // internal-check box: that close is no fault of the program's.
      return ReponseSupp::NePasSupprimer;
  }
  Fncts::MsgBoxDev(QStringLiteral("Error ! Please contact the authors.\nTimerConfSupp which case?"));
  return ReponseSupp::NePasSupprimer;
}
