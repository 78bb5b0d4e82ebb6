#include "mainwindow/filelist/DropWalk.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <sys/stat.h>

#include "platform/ItemFlags.h"
#include "platform/ItemInfo.h"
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

// Names are mostly plain ASCII: those need no byte-by-byte decoding.
QString nomDecode(const QByteArray& n) {
  for (char ch : n)
    if (static_cast<unsigned char>(ch) >= 0x80) return platform::decodeName(n);
  return QString::fromLatin1(n);
}

bool lstatQ(const QString& p, struct stat* st) { return ::lstat(platform::encodeName(p).constData(), st) == 0; }

bool verrouille(const struct stat& st) { return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR); }

struct DevIno {
  dev_t dev;
  ino_t ino;
  bool operator==(const DevIno& o) const { return dev == o.dev && ino == o.ino; }
};

// A child as read from its folder, with its lstat taken relative to the folder.
struct Enfant {
  QString name;
  bool isHidden = false;
  bool statOk = false;
  bool absent = false;
  struct stat st;
};

// One folder being listed: its children, read once, and where we are.
struct Cadre {
  QString dir;
  std::vector<Enfant> enfants;
  size_t next = 0;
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
      const Enfant& ce = c.enfants[c.next++];
      if (ce.isHidden && !opts.listInvis) continue;
      if (!ce.statOk) {
        ++res.beeps;  // could not be fetched: skipped, not reported
        continue;
      }
      const QString path = joindre(c.dir, ce.name);
      const bool isLink = S_ISLNK(ce.st.st_mode);

      DropElement e;
      e.invisible = ce.isHidden;
      e.chemin = path;
      struct stat st2 = ce.st;
      if (isLink && !opts.aliasOrg) {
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
      } else if (isLink) {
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
  // Reads a folder's children and their lstat; an unreadable folder is a failure of that folder.
  bool ouvrir(const QString& dir, int depth, std::vector<Cadre>& pile) {
    const int fd = ::open(platform::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
      if (fd >= 0) ::close(fd);
      ++res.beeps;
      res.errGen = true;
      return false;
    }
    const QSet<QString> caches = platform::hiddenNamesIn(dir);
    Cadre c;
    c.dir = dir;
    c.depth = depth;
    bool ok = true;
    std::vector<QByteArray> noms;
    for (;;) {
      errno = 0;
      struct dirent* de = ::readdir(d);
      if (!de) {
        ok = errno == 0;
        break;
      }
      const char* n = de->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      noms.emplace_back(n);
    }
    if (!ok) {
      ::closedir(d);
      ++res.beeps;
      res.errGen = true;
      return false;
    }
    c.enfants.resize(noms.size());
    for (size_t i = 0; i < noms.size(); ++i) {
      Enfant& e = c.enfants[i];
      e.name = nomDecode(noms[i]);
      e.isHidden = noms[i].startsWith('.') || caches.contains(e.name);
    }
    std::vector<size_t> ordre(noms.size());
    for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
    std::sort(ordre.begin(), ordre.end(),
              [&](size_t x, size_t y) { return c.enfants[x].name < c.enfants[y].name; });
    // The lstat of the children, relative to the folder; a big folder is shared among a few threads.
    auto statPlage = [&](size_t debut, size_t fin) {
      for (size_t i = debut; i < fin; ++i) {
        Enfant& e = c.enfants[i];
        e.statOk = ::fstatat(fd, noms[i].constData(), &e.st, AT_SYMLINK_NOFOLLOW) == 0;
        e.absent = !e.statOk && errno == ENOENT;
      }
    };
    const size_t n = noms.size();
    const size_t nThreads = n >= 512 ? std::min<size_t>(4, std::max(1u, std::thread::hardware_concurrency())) : 1;
    if (nThreads > 1) {
      std::vector<std::thread> aides;
      const size_t part = (n + nThreads - 1) / nThreads;
      for (size_t t = 1; t < nThreads; ++t)
        aides.emplace_back(statPlage, std::min(n, t * part), std::min(n, (t + 1) * part));
      statPlage(0, std::min(n, part));
      for (auto& th : aides) th.join();
    } else {
      statPlage(0, n);
    }
    ::closedir(d);
    std::vector<Enfant> tries;
    tries.reserve(n);
    for (size_t i : ordre)
      if (!c.enfants[i].absent) tries.push_back(std::move(c.enfants[i]));  // gone meanwhile: no sound
    c.enfants.swap(tries);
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
