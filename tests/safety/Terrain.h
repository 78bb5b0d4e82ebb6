#pragma once
// Where the tests of removals and passes run: a folder seen as it is, a
// tmpfs, or a FUSE file system that refuses renameat2's flags (bindfs,
// sshfs), with another program acting in the folder itself. The test must
// have entered the private mount namespace (tests/support/Montages.h).

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtTest>
#include <optional>

#include "tests/safety/ArbreDisque.h"
#include "tests/support/Montages.h"
#include "tests/support/TestSupport.h"

// Where the removals run: a plain folder, or a FUSE file system
// (int(Montages::Fuse)); a pass also on a new tmpfs.
inline constexpr int kDossier = -1;
inline constexpr int kTmpfs = -2;
inline constexpr int kBindfs = int(Montages::Fuse::Bindfs);
inline constexpr int kSshfs = int(Montages::Fuse::Sshfs);
inline constexpr int kSystemes[] = {kDossier, kBindfs, kSshfs};

// A folder where removals run, seen as it is (a new tmpfs there, when asked)
// or through a FUSE mount. The removal works in vue(); another program acts
// in the folder itself, where an exchange of names works (FUSE refuses it).
// On sshfs, whose numbers
// belong to the names it shows, a program on the same machine goes through
// the mount: what it does below is not seen there (an exchange made by three
// renames then), unless the mount is made without sshfs's caches (`caches`:
// the mount's, as Montages::fuse has them unless said).
class Terrain {
 public:
  explicit Terrain(int systeme, std::optional<Montages::Caches> caches = {}) : systeme_(systeme), caches_(caches) {
    dessous_ = t_.makeDir("d");
    const bool fuse = systeme != kDossier && systeme != kTmpfs;
    vue_ = fuse ? t_.makeDir("m") : dessous_;
    if (systeme == kTmpfs) {
      ok_ = Montages::tmpfs(dessous_);
      if (ok_) montes_ << dessous_;
    } else {
      ok_ = !fuse || monter(vue_);
    }
    parLaVue_ = systeme == int(Montages::Fuse::Sshfs);
    ouvrir();
  }
  ~Terrain() {
    // The mounts made inside first.
    for (auto it = montes_.crbegin(); it != montes_.crend(); ++it) Montages::demonter(*it);
    ::close(fd_);
    ::close(fdDessous_);
    if (ok_ && vue_ != dessous_) Montages::demonter(vue_);
    ArbreDisque::effacerBrut(dessous_);
  }
  Terrain(const Terrain&) = delete;
  Terrain& operator=(const Terrain&) = delete;

  bool ok() const { return ok_ && fd_ >= 0 && fdDessous_ >= 0; }
  // The folder mounted again, at a new place: mounted while the old mount
  // stands, so with a device number of its own (as after a remount, which
  // gives a FUSE or NFS mount another), then the old mount gone. False when
  // refused.
  bool remonter() {
    const QString nouvelle = t_.makeDir("m" + QString::number(++remontages_));
    if (systeme_ == kDossier || systeme_ == kTmpfs || !monter(nouvelle)) return false;
    ::close(fd_);
    ::close(fdDessous_);
    Montages::demonter(vue_);
    vue_ = nouvelle;
    ouvrir();
    return ok();
  }
  TestSupport::TempTree& arbre() { return t_; }
  const QString& dessous() const { return dessous_; }
  const QString& vue() const { return vue_; }
  int fd() const { return fd_; }                // the folder as the removal reaches it
  int fdDessous() const { return fdDessous_; }  // the folder as the other program reaches it
  // `rel` inside, in the folder itself.
  QString ici(const QString& rel) const { return dessous_ + '/' + rel; }
  // `rel` inside, as the program reaches it (through the mount).
  QString chemin(const QString& rel) const { return vue_ + '/' + rel; }
  // `rel` inside, as the other program reaches it.
  QString autrui(const QString& rel) const { return autre() + '/' + rel; }
  // A new file made in the folder itself, its folders too; its path through
  // the mount, {} when it could not be made.
  QString fichier(const QString& rel, const QByteArray& contenu) const {
    const QString p = ici(rel);
    if (!QDir().mkpath(QFileInfo(p).path())) return {};
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(contenu) != contenu.size()) return {};
    return chemin(rel);
  }
  // The folder `rel` shown read-only at the folder `cible` (made), both
  // inside, on the same file system.
  bool lectureSeule(const QString& rel, const QString& cible) {
    if (!QDir().mkpath(ici(cible)) || !Montages::lierLectureSeule(ici(rel), ici(cible))) return false;
    montes_ << ici(cible);
    return true;
  }
  // `nom` inside, as the other program reaches it.
  QByteArray iciBrut(const QByteArray& nom) const { return QFile::encodeName(autre()) + '/' + nom; }
  // A file made through the mount, as the program's user makes it.
  bool fichierParLaVue(const QByteArray& nom, const QByteArray& contenu) const {
    return ArbreDisque::creerFichierBrut(QFile::encodeName(vue_) + '/' + nom, contenu);
  }
  // An editor's save of `nom` through the mount: a new file, renamed over
  // the name.
  bool sauvegarder(const QByteArray& nom, const QByteArray& contenu) const {
    const QByteArray tmp = "~" + nom + ".sauve";
    return fichierParLaVue(tmp, contenu) && ::renameat(fd_, tmp.constData(), fd_, nom.constData()) == 0;
  }
  // A file made in the folder itself, with its mode, owner (and group) and
  // modification time, as a program on the server makes it.
  bool fichierDessous(const char* nom, const QByteArray& contenu, mode_t mode, uid_t proprietaire,
                      time_t mtime) const {
    const QByteArray p = QFile::encodeName(dessous_) + '/' + nom;
    const struct timespec dates[2] = {{UTIME_OMIT, UTIME_OMIT}, {mtime, 0}};
    return ArbreDisque::creerFichierBrut(p, contenu) && ::chmod(p.constData(), mode) == 0 &&
           ::lchown(p.constData(), proprietaire, proprietaire) == 0 &&
           ::utimensat(AT_FDCWD, p.constData(), dates, AT_SYMLINK_NOFOLLOW) == 0;
  }
  // Two names exchanged in the folder itself, as a program on the server does.
  bool echangerDessous(const char* a, const char* b) const {
    const QByteArray d = QFile::encodeName(dessous_);
    return ::renameat2(AT_FDCWD, (d + '/' + a).constData(), AT_FDCWD, (d + '/' + b).constData(), RENAME_EXCHANGE) ==
           0;
  }
  // The other program exchanges two names.
  bool echanger(const char* a, const char* b) const {
    const int d = fdDessous_;
    if (!parLaVue_) return ::renameat2(d, a, d, b, RENAME_EXCHANGE) == 0;
    return ::renameat(d, a, d, "echange.tmp") == 0 && ::renameat(d, b, d, a) == 0 &&
           ::renameat(d, "echange.tmp", d, b) == 0;
  }
  // An item as the removal sees it (through the mount).
  struct stat vu(const QByteArray& nom) const {
    struct stat st {};
    ::fstatat(fd_, nom.constData(), &st, AT_SYMLINK_NOFOLLOW);
    return st;
  }
  // What the folder holds, below the mount: once a FUSE server has had the
  // last close of every file removed through it (Montages::fermeturesArrivees).
  ArbreDisque::Etat etat() const {
    fermetures();
    return ArbreDisque::lire(dessous_);
  }
  // The same as TestSupport::treeState reads it.
  QMap<QByteArray, QByteArray> arbreLu() const {
    fermetures();
    return TestSupport::treeState(dessous_);
  }

 private:
  void fermetures() const {
    if (vue_ != dessous_ && !Montages::fermeturesArrivees(dessous_))
      qWarning("a file removed through the mount is still kept open");
  }

  TestSupport::TempTree t_;
  QString dessous_, vue_;
  const QString& autre() const { return parLaVue_ ? vue_ : dessous_; }
  bool monter(const QString& cible) const {
    if (!caches_) return Montages::fuse(Montages::Fuse(systeme_), dessous_, cible);
    return systeme_ == int(Montages::Fuse::Sshfs) ? Montages::sshfs(dessous_, cible, *caches_)
                                                  : Montages::bindfs(dessous_, cible, *caches_);
  }
  void ouvrir() {
    fd_ = ::open(QFile::encodeName(vue_).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    fdDessous_ = ::open(QFile::encodeName(autre()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }

  int systeme_;
  std::optional<Montages::Caches> caches_;
  int remontages_ = 0;
  QStringList montes_;
  bool ok_ = false, parLaVue_ = false;
  int fd_ = -1, fdDessous_ = -1;
};

// The test's Terrain `t` on `systeme`: through a mount, skipped with the
// reason where mounts cannot be made (failed where they are required).
// Further arguments: the mount's caches.
#define TERRAIN(t, systeme, ...)                       \
  if ((systeme) != kDossier) BM_MONTAGES_OU_SAUT();    \
  Terrain t(systeme __VA_OPT__(, ) __VA_ARGS__);       \
  if ((systeme) != kDossier) BM_MONTE_OU_SAUT(t.ok()); \
  QVERIFY(t.ok())

// The names of a state that are private names of a removal (top level).
inline QList<QByteArray> misDeCote(const ArbreDisque::Etat& e) {
  QList<QByteArray> l;
  for (auto it = e.cbegin(); it != e.cend(); ++it)
    if (it.key().startsWith(".bm-retrait-") && !it.key().contains('/')) l << it.key();
  return l;
}

inline const char* nomSysteme(int systeme) {
  return systeme == kDossier ? "plain folder" : systeme == kTmpfs ? "tmpfs" : Montages::nom(Montages::Fuse(systeme));
}
