#include "mainwindow/filelist/DropWalk.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/HeldFolder.h"
#include "platform/ItemFlags.h"
#include "platform/ItemIdentity.h"
#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/QuickStat.h"
#include "platform/TreeWalker.h"

namespace {

using platform::TreeWalker;
using platform::WalkEntry;

// The contents of one queued folder down to `depth` further levels, in the
// walk's order (depth first, names in byte order).
void ContentDoss(const QString& dir, int depth, const DropOptions& opts, const std::function<bool()>& arret,
                 DropRunResult& res, const std::function<void()>& livrerLot) {
  platform::WalkOptions o;
  o.maxDepth = depth;
  o.sorted = true;
  o.hiddenMarks = true;
  TreeWalker* walker = nullptr;
  // The names of the folder being listed, taken from the walk's own listing;
  // made again when the walk comes back to a folder after one of its subfolders.
  std::shared_ptr<const platform::FolderNames> noms;
  QString nomsDe;
  const auto nomsDuDossier = [&](const WalkEntry& ce) {
    if (!noms || *ce.folderPath != nomsDe) {
      noms = std::make_shared<const platform::FolderNames>(platform::FolderNames::fromListing(ce.folderFd, ce.siblings));
      nomsDe = *ce.folderPath;
    }
    return noms;
  };
  const auto trouver = [&](const WalkEntry& ce) {
    if (ce.hidden && !opts.listInvis) return TreeWalker::Step::Next;
    if (!ce.reachable || ce.kind == platform::EntryKind::Unknown) {
      ++res.beeps;  // could not be fetched: skipped, not reported
      return TreeWalker::Step::Next;
    }
    DropElement e;
    e.invisible = ce.hidden;
    e.chemin = ce.path();
    e.dossier = ce.folder;
    const QByteArray nom = QByteArray::fromRawData(ce.name.data(), qsizetype(ce.name.size()));
    if (ce.isLink()) {
      // Kept as a link, or resolved; a missing or looping target leaves it a link.
      const QString cible = opts.aliasOrg ? QString() : platform::resolveLink(e.chemin);
      const platform::QuickStat st = cible.isEmpty() ? platform::QuickStat() : platform::quickStat(platform::encodeName(cible));
      if (!st.exists) {
        e.alias = true;
        e.info = platform::quickStatAt(ce.folderFd, nom);
        e.noms = nomsDuDossier(ce);
        res.elts.push_back(std::move(e));
        return TreeWalker::Step::Next;
      }
      // The row holds the target, in the folder that holds the target.
      e.chemin = cible;
      e.info = st;
      e.dossier = platform::identityOf(platform::parentPath(cible), true);
      e.invisible = ce.hidden || platform::isHidden(cible);
      if (e.invisible && !opts.listInvis) return TreeWalker::Step::Next;
      if (st.isFolder) {
        e.doss = true;
        if (opts.listSsDoss) res.elts.push_back(e);
        // The target is walked as if it stood here; a folder above is never walked again.
        walker->enterFolder(cible);
        return TreeWalker::Step::Next;
      }
      res.elts.push_back(std::move(e));
      return TreeWalker::Step::Next;
    }
    // A row's item is read here, on the worker, in the folder already open: its first preview
    // need not read it again on the interface thread.
    const auto lire = [&] {
      e.info = platform::quickStatAt(ce.folderFd, nom);
      e.noms = nomsDuDossier(ce);
    };
    if (ce.isFolder()) {
      e.doss = true;
      if (opts.listSsDoss) {
        lire();
        res.elts.push_back(std::move(e));
      }
      return TreeWalker::Step::Enter;
    }
    lire();
    res.elts.push_back(std::move(e));
    return TreeWalker::Step::Next;
  };
  const auto visite = [&](const WalkEntry& ce) {
    const TreeWalker::Step s = trouver(ce);
    livrerLot();
    return s;
  };
  // A folder that cannot be read is a failure of that folder.
  const auto echec = [&res](const QString&, int) {
    ++res.beeps;
    res.errGen = true;
  };
  TreeWalker w(o, visite, echec, arret);
  walker = &w;
  if (!w.walk(dir)) res.arrete = true;
}

}  // namespace

bool EltInvisible(const QString& chemin) { return platform::isHidden(platform::withoutFinalSlash(chemin)); }

namespace {

// The folders of the queued elements, each found by its path once for the
// run and held: an element is looked up inside the folder found, so that its
// one look gives the item, its kind and what it looks like, paired with the
// very folder it was found in; and a folder's ".hidden" is read once for all
// of its elements, not once each (over sshfs every look is a round trip).
// A folder swapped for another during the run leaves its elements paired
// with the one held: their rows then read as vanished, never as the other's.
class DossiersFile {
 public:
  struct Lu {
    platform::QuickStat info;        // the item's lstat, or nothing there
    platform::ItemIdentity dossier;  // the folder it was found in
    bool invisible = false;
  };

  Lu lire(const QString& chemin) {
    const QString nom = platform::itemName(chemin);
    // The root and the names "." and ".." are read by their path, as a path says them.
    if (nom == u'/' || nom == u'.' || nom == QLatin1String("..")) return parChemin(chemin);
    Dossier& d = dossier(platform::parentPath(chemin));
    Lu lu;
    if (!d.tenu.ok()) return lu;  // its folder cannot be reached: nor can it
    lu.info = platform::quickStatAt(d.tenu.fd(), platform::encodeName(nom));
    lu.dossier = d.tenu.identity();
    if (nom.startsWith(u'.')) {
      lu.invisible = true;
    } else if (lu.info.exists) {
      if (!d.caches) d.caches = platform::hiddenNamesAt(d.tenu.fd());
      lu.invisible = d.caches->contains(nom);
    }
    return lu;
  }

 private:
  struct Dossier {
    platform::HeldFolder tenu;
    std::optional<QSet<QString>> caches;  // its ".hidden", read at its first element that needs it
  };
  // Few descriptors held at once, whatever the number of folders named.
  static constexpr qsizetype MaxTenus = 64;

  Dossier& dossier(const QString& chemin) {
    auto it = dossiers_.find(chemin);
    if (it != dossiers_.end()) return **it;
    if (dossiers_.size() >= MaxTenus) dossiers_.clear();
    auto d = std::make_shared<Dossier>();
    d->tenu.open(chemin);
    return **dossiers_.insert(chemin, std::move(d));
  }

  static Lu parChemin(const QString& chemin) {
    Lu lu;
    lu.info = platform::quickStat(platform::encodeName(chemin));
    lu.dossier = platform::identityOf(platform::parentPath(chemin), true);
    lu.invisible = EltInvisible(chemin);
    return lu;
  }

  QHash<QString, std::shared_ptr<Dossier>> dossiers_;
};

}  // namespace

DropRunResult ThreadDropElts_Run(const std::vector<QString>& queue, const DropOptions& opts,
                                 const std::function<bool()>& arret, const DropLivraison& livrer) {
  DropRunResult res;
  const auto livrerLot = [&] {
    if (livrer && res.elts.size() >= DropLot) livrer(res.elts);
  };
  DossiersFile dossiers;
  for (const QString& entry : queue) {
    if (arret()) {
      res.arrete = true;
      break;
    }
    if (entry.isEmpty()) {
      ++res.beeps;
      res.errGen = true;
      continue;
    }
    QString path = platform::withoutFinalSlash(entry);
    DossiersFile::Lu lu = dossiers.lire(path);
    if (lu.info.exists && lu.info.isLink && !opts.aliasOrg) {
      // A link queued as it was given is replaced by its target; one whose
      // target is missing or loops is an element that could not be taken.
      path = platform::resolveLink(path);
      lu = path.isEmpty() ? DossiersFile::Lu() : dossiers.lire(path);
    }
    if (!lu.info.exists) {
      // Gone since it was queued: counted like an empty entry.
      ++res.beeps;
      res.errGen = true;
      continue;
    }
    const platform::QuickStat& st = lu.info;
    res.derEltSelect = path;
    DropElement e;
    e.chemin = path;
    e.alias = st.isLink;
    e.doss = st.isFolder;
    e.invisible = lu.invisible;
    e.info = st;
    e.dossier = lu.dossier;
    res.elts.push_back(e);
    livrerLot();
    if (e.doss && opts.contDoss) ContentDoss(path, std::clamp(opts.depth, 0, 9999), opts, arret, res, livrerLot);
  }
  return res;
}
