#include "mainwindow/filelist/DropWalk.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "platform/ItemFlags.h"
#include "platform/ItemInfo.h"
#include "platform/Listing.h"
#include "platform/NameCodec.h"

namespace {

QString joindre(const QString& dir, const QString& name) {
  if (dir.endsWith(u'/')) return dir + name;
  return dir + u'/' + name;
}

QString sansSlashFinal(QString p) {
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p;
}

bool lstatQ(const QString& p, struct stat* st) { return ::lstat(platform::encodeName(p).constData(), st) == 0; }

bool verrouille(const struct stat& st) { return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR); }

struct DevIno {
  dev_t dev;
  ino_t ino;
  bool operator==(const DevIno& o) const { return dev == o.dev && ino == o.ino; }
};

// One folder being listed: its children, read once, and where we are.
struct Cadre {
  QString dir;
  QList<platform::ChildEntry> enfants;
  qsizetype next = 0;
  int depth = 0;
};

class Walker {
 public:
  Walker(const DropOptions& o, const std::atomic<bool>& a, DropRunResult& r)
      : opts(o), arret(a), res(r) {}

  // Lists a folder's contents down to `depth` further levels, depth first, with
  // an explicit stack (up to 9999 levels) and the (device, inode) of the folders above.
  void ContentDoss(const QString& dir, const struct stat& st, int depth) {
    std::vector<Cadre> pile;
    std::vector<DevIno> ancetres;
    if (!ouvrir(dir, depth, pile)) return;
    ancetres.push_back(DevIno{st.st_dev, st.st_ino});
    while (!pile.empty()) {
      Cadre& c = pile.back();
      if (arret.load(std::memory_order_relaxed)) {
        res.arrete = true;
        return;
      }
      if (c.next >= c.enfants.size()) {
        pile.pop_back();
        ancetres.pop_back();
        continue;
      }
      const platform::ChildEntry& ce = c.enfants[c.next++];
      if (ce.isHidden && !opts.listInvis) continue;
      const QString path = joindre(c.dir, ce.name);

      DropElement e;
      e.invisible = ce.isHidden;
      e.chemin = path;
      struct stat st2;
      if (ce.isLink && !opts.aliasOrg) {
        // Resolve the link; a missing or looping target leaves it a link.
        const QString cible = platform::resolveLink(path);
        if (!cible.isEmpty() && lstatQ(cible, &st2)) {
          e.chemin = cible;
          e.invisible = ce.isHidden || platform::isHidden(cible);
          if (e.invisible && !opts.listInvis) continue;
        } else {
          e.alias = true;
          res.elts.push_back(std::move(e));
          continue;
        }
      } else if (ce.isLink) {
        e.alias = true;
        res.elts.push_back(std::move(e));
        continue;
      } else if (!lstatQ(path, &st2)) {
        if (errno != ENOENT) ++res.beeps;  // could not be fetched: skipped, not reported
        continue;
      }
      if (S_ISDIR(st2.st_mode)) {
        e.doss = true;
        if (opts.listSsDoss) res.elts.push_back(e);
        if (c.depth > 0) {
          const DevIno id{st2.st_dev, st2.st_ino};
          // A link leading back to a folder above would repeat the walk: never enter it.
          if (std::find(ancetres.begin(), ancetres.end(), id) != ancetres.end()) continue;
          const int d = c.depth - 1;
          const QString sous = e.chemin;
          if (ouvrir(sous, d, pile)) ancetres.push_back(id);
        }
        continue;
      }
      e.verrouille = verrouille(st2);
      res.elts.push_back(std::move(e));
    }
  }

 private:
  // Reads a folder's children; an unreadable folder is a failure of that folder.
  bool ouvrir(const QString& dir, int depth, std::vector<Cadre>& pile) {
    platform::Listing l = platform::listChildren(dir);
    if (!l.ok) {
      ++res.beeps;
      res.errGen = true;
      return false;
    }
    Cadre c;
    c.dir = dir;
    c.depth = depth;
    c.enfants = std::move(l.entries);
    pile.push_back(std::move(c));
    return true;
  }

  const DropOptions& opts;
  const std::atomic<bool>& arret;
  DropRunResult& res;
};

}  // namespace

bool EltInvisible(const QString& chemin) { return platform::isHidden(sansSlashFinal(chemin)); }

DropRunResult ThreadDropElts_Run(const std::vector<QString>& queue, const DropOptions& opts,
                                 const std::atomic<bool>& arret) {
  DropRunResult res;
  Walker w(opts, arret, res);
  for (const QString& entry : queue) {
    if (arret.load()) {
      res.arrete = true;
      break;
    }
    if (entry.isEmpty()) {
      ++res.beeps;
      res.errGen = true;
      continue;
    }
    const QString path = sansSlashFinal(entry);
    struct stat st;
    if (!lstatQ(path, &st)) {
      // Gone since it was queued: counted like an empty entry.
      ++res.beeps;
      res.errGen = true;
      continue;
    }
    res.derEltSelect = path;
    DropElement e;
    e.chemin = path;
    e.alias = S_ISLNK(st.st_mode);
    e.doss = S_ISDIR(st.st_mode);
    e.verrouille = verrouille(st);
    e.invisible = EltInvisible(path);
    res.elts.push_back(e);
    if (e.doss && opts.contDoss) w.ContentDoss(path, st, std::clamp(opts.depth, 0, 9999));
  }
  return res;
}
