#include "mainwindow/filelist/DropWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/ItemFlags.h"
#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"

namespace {

bool lstatQ(const QString& p, struct stat* st) { return ::lstat(platform::encodeName(p).constData(), st) == 0; }

struct DevIno {
  dev_t dev;
  ino_t ino;
  bool operator==(const DevIno& o) const { return dev == o.dev && ino == o.ino; }
};

// A child as read from its folder. The folder entry's own type says what a child
// is; only folders, links and entries of unknown type need their lstat (taken
// relative to the folder), so a folder of plain files costs no call per file.
struct Enfant {
  size_t debut = 0;   // name: bytes [debut, debut + taille) of the folder's name buffer
  size_t taille = 0;
  mode_t mode = 0;    // file type bits (S_IFMT)
  DevIno id{};        // for a folder
  bool isHidden = false;
  bool statOk = false;
};

// One folder being listed: its children, read once, and where we are.
struct Cadre {
  QString prefixe;               // the folder's path followed by "/"
  std::string noms;              // the children's names, each followed by a NUL
  std::vector<Enfant> enfants;   // in name order (bytes)
  size_t next = 0;
  int depth = 0;

  std::string_view nom(const Enfant& e) const { return {noms.data() + e.debut, e.taille}; }
  // The child's path. Names are mostly plain ASCII: those need no byte-by-byte decoding.
  QString chemin(const Enfant& e) const {
    const std::string_view n = nom(e);
    if (std::all_of(n.begin(), n.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
      QString p;
      p.reserve(prefixe.size() + qsizetype(n.size()));
      p += prefixe;
      p += QLatin1StringView(n.data(), qsizetype(n.size()));
      return p;
    }
    return prefixe + platform::decodeName(QByteArray(n.data(), qsizetype(n.size())));
  }
};

class Walker {
 public:
  Walker(const DropOptions& o, const std::function<bool()>& a, DropRunResult& r)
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
      if (arret()) {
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
      DropElement e;
      e.invisible = ce.isHidden;
      e.chemin = c.chemin(ce);
      mode_t mode = ce.mode;
      DevIno id = ce.id;
      if (S_ISLNK(mode)) {
        // Kept as a link, or resolved; a missing or looping target leaves it a link.
        const QString cible = opts.aliasOrg ? QString() : platform::resolveLink(e.chemin);
        struct stat st2;
        if (cible.isEmpty() || !lstatQ(cible, &st2)) {
          e.alias = true;
          res.elts.push_back(std::move(e));
          continue;
        }
        mode = st2.st_mode & S_IFMT;
        id = DevIno{st2.st_dev, st2.st_ino};
        e.chemin = cible;
        e.invisible = ce.isHidden || platform::isHidden(cible);
        if (e.invisible && !opts.listInvis) continue;
      }
      if (S_ISDIR(mode)) {
        e.doss = true;
        if (opts.listSsDoss) res.elts.push_back(e);
        if (c.depth > 0) {
          // A link leading back to a folder above would repeat the walk: never enter it.
          if (std::find(ancetres.begin(), ancetres.end(), id) != ancetres.end()) continue;
          const int d = c.depth - 1;
          const QString sous = e.chemin;
          if (ouvrir(sous, d, pile)) ancetres.push_back(id);
        }
        continue;
      }
      res.elts.push_back(std::move(e));
    }
  }

 private:
  // Reads a folder's children and, where their entry type is not enough, their lstat;
  // an unreadable folder is a failure of that folder.
  bool ouvrir(const QString& dir, int depth, std::vector<Cadre>& pile) {
    const int fd = ::open(platform::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
      if (fd >= 0) ::close(fd);
      ++res.beeps;
      res.errGen = true;
      return false;
    }
    Cadre c;
    c.prefixe = platform::joinPath(dir, QString());
    c.depth = depth;
    std::vector<unsigned char> types;
    bool ok = true;
    for (;;) {
      errno = 0;
      struct dirent* de = ::readdir(d);
      if (!de) {
        ok = errno == 0;
        break;
      }
      const char* n = de->d_name;
      if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
      Enfant e;
      e.debut = c.noms.size();
      e.taille = strlen(n);
      c.noms.append(n, e.taille + 1);  // with its NUL, for the calls that take the name
      c.enfants.push_back(e);
      types.push_back(de->d_type);
    }
    if (!ok) {
      ::closedir(d);
      ++res.beeps;
      res.errGen = true;
      return false;
    }
    const QSet<QString> caches = platform::hiddenNamesIn(dir);
    // A folder that can be listed but not searched gives names whose items cannot be reached.
    const bool cherchable = ::faccessat(fd, ".", X_OK, AT_EACCESS) == 0;
    std::vector<bool> absents(c.enfants.size(), false);
    for (size_t i = 0; i < c.enfants.size(); ++i) {
      Enfant& e = c.enfants[i];
      const std::string_view n = c.nom(e);
      e.isHidden = n.front() == '.' ||
                   (!caches.isEmpty() && caches.contains(platform::decodeName(QByteArray(n.data(), qsizetype(n.size())))));
      if (cherchable && types[i] != DT_DIR && types[i] != DT_LNK && types[i] != DT_UNKNOWN) {
        // A file (or a device, pipe or socket): its type is all the walk needs.
        e.statOk = true;
        e.mode = S_IFREG;
        continue;
      }
      struct stat st;
      e.statOk = ::fstatat(fd, n.data(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      absents[i] = !e.statOk && errno == ENOENT;  // gone meanwhile: skipped without a sound
      if (e.statOk) {
        e.mode = st.st_mode & S_IFMT;
        e.id = DevIno{st.st_dev, st.st_ino};
      }
    }
    ::closedir(d);
    std::vector<Enfant> gardes;
    gardes.reserve(c.enfants.size());
    for (size_t i = 0; i < c.enfants.size(); ++i)
      if (!absents[i]) gardes.push_back(c.enfants[i]);
    std::sort(gardes.begin(), gardes.end(), [&](const Enfant& x, const Enfant& y) { return c.nom(x) < c.nom(y); });
    c.enfants.swap(gardes);
    pile.push_back(std::move(c));
    return true;
  }

  const DropOptions& opts;
  const std::function<bool()>& arret;
  DropRunResult& res;
};

}  // namespace

bool EltInvisible(const QString& chemin) { return platform::isHidden(platform::withoutFinalSlash(chemin)); }

DropRunResult ThreadDropElts_Run(const std::vector<QString>& queue, const DropOptions& opts,
                                 const std::function<bool()>& arret) {
  DropRunResult res;
  Walker w(opts, arret, res);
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
    const QString path = platform::withoutFinalSlash(entry);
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
    e.invisible = EltInvisible(path);
    res.elts.push_back(e);
    if (e.doss && opts.contDoss) w.ContentDoss(path, st, std::clamp(opts.depth, 0, 9999));
  }
  return res;
}
