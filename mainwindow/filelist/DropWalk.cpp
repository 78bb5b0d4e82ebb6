#include "mainwindow/filelist/DropWalk.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray joindre(const QByteArray& dir, const QByteArray& name) {
  QByteArray p;
  p.reserve(dir.size() + name.size() + 1);
  p += dir;
  if (!dir.endsWith('/')) p += '/';
  p += name;
  return p;
}

QByteArray sansSlashFinal(QByteArray p) {
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return p;
}

QByteArray nomDe(const QByteArray& p) {
  const int i = p.lastIndexOf('/');
  return i < 0 ? p : p.mid(i + 1);
}

QByteArray parentDe(const QByteArray& p) {
  const int i = p.lastIndexOf('/');
  if (i <= 0) return "/";
  return p.left(i);
}

// Names listed in a folder's ".hidden" file.
QSet<QByteArray> lireHidden(const QByteArray& dir) {
  QSet<QByteArray> set;
  QFile f(QFile::decodeName(joindre(dir, ".hidden")));
  if (!f.open(QIODevice::ReadOnly)) return set;
  const QByteArray all = f.read(1 << 20);
  for (QByteArray line : all.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) set.insert(line);
  }
  return set;
}

bool verrouille(const struct stat& st) { return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR); }

struct DevIno {
  dev_t dev;
  ino_t ino;
  bool operator==(const DevIno& o) const { return dev == o.dev && ino == o.ino; }
};

// One folder being listed: its children's names, read once, and where we are.
struct Cadre {
  QByteArray dir;
  std::vector<QByteArray> noms;
  QSet<QByteArray> caches;
  size_t next = 0;
  int depth = 0;
  DevIno id{};
};

class Walker {
 public:
  Walker(const DropOptions& o, const std::atomic<bool>& a, DropRunResult& r)
      : opts(o), arret(a), res(r) {}

  // Lists a folder's contents down to `depth` further levels; depth first.
  void ContentDoss(const QByteArray& dir, const struct stat& st, int depth) {
    std::vector<Cadre> pile;
    std::vector<DevIno> ancetres;
    if (!ouvrir(dir, st, depth, pile)) return;
    ancetres.push_back(pile.back().id);
    while (!pile.empty()) {
      Cadre& c = pile.back();
      if (arret.load(std::memory_order_relaxed)) {
        res.arrete = true;
        return;
      }
      if (c.next >= c.noms.size()) {
        pile.pop_back();
        ancetres.pop_back();
        continue;
      }
      const QByteArray name = c.noms[c.next++];
      const QByteArray path = joindre(c.dir, name);
      struct stat lst;
      if (::lstat(path.constData(), &lst) != 0) {
        if (errno != ENOENT) ++res.beeps;  // could not be fetched: skipped, not reported
        continue;
      }
      const bool cache = name.startsWith('.') || c.caches.contains(name);
      if (cache && !opts.listInvis) continue;

      DropElement e;
      e.invisible = cache;
      QByteArray item = path;
      struct stat st2 = lst;
      if (S_ISLNK(lst.st_mode) && !opts.aliasOrg) {
        // Resolve the link; a missing or looping target leaves it a link.
        char buf[PATH_MAX];
        struct stat tst;
        if (::realpath(path.constData(), buf) && ::stat(buf, &tst) == 0) {
          item = QByteArray(buf);
          st2 = tst;
          e.invisible = cache || nomDe(item).startsWith('.');
        }
      }
      e.chemin = QFile::decodeName(item);
      if (S_ISLNK(st2.st_mode)) {
        e.alias = true;
        res.elts.push_back(std::move(e));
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
          if (ouvrir(item, st2, d, pile)) ancetres.push_back(id);
        }
        continue;
      }
      e.verrouille = verrouille(st2);
      res.elts.push_back(std::move(e));
    }
  }

 private:
  // Reads a folder's names; an unreadable folder is a failure of that folder.
  bool ouvrir(const QByteArray& dir, const struct stat& st, int depth, std::vector<Cadre>& pile) {
    DIR* d = ::opendir(dir.constData());
    if (!d) {
      ++res.beeps;
      res.errGen = true;
      return false;
    }
    Cadre c;
    c.dir = dir;
    c.depth = depth;
    c.id = DevIno{st.st_dev, st.st_ino};
    errno = 0;
    bool ok = true;
    while (struct dirent* de = ::readdir(d)) {
      const char* n = de->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      c.noms.emplace_back(n);
      errno = 0;
    }
    if (errno != 0) ok = false;
    ::closedir(d);
    if (!ok) {
      ++res.beeps;
      res.errGen = true;
      return false;
    }
    std::sort(c.noms.begin(), c.noms.end());
    c.caches = lireHidden(dir);
    pile.push_back(std::move(c));
    return true;
  }

  const DropOptions& opts;
  const std::atomic<bool>& arret;
  DropRunResult& res;
};

}  // namespace

bool EltInvisible(const QString& chemin) {
  const QByteArray p = sansSlashFinal(QFile::encodeName(chemin));
  const QByteArray name = nomDe(p);
  if (name.startsWith('.')) return true;
  return lireHidden(parentDe(p)).contains(name);
}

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
    const QByteArray path = sansSlashFinal(QFile::encodeName(entry));
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
      // Gone since it was queued: counted like an empty entry.
      ++res.beeps;
      res.errGen = true;
      continue;
    }
    res.derEltSelect = QFile::decodeName(path);
    DropElement e;
    e.chemin = res.derEltSelect;
    e.alias = S_ISLNK(st.st_mode);
    e.doss = S_ISDIR(st.st_mode);
    e.verrouille = verrouille(st);
    e.invisible = EltInvisible(e.chemin);
    res.elts.push_back(e);
    if (e.doss && opts.contDoss) w.ContentDoss(path, st, std::clamp(opts.depth, 0, 9999));
  }
  return res;
}
