/*
 * Mounts src at mnt through the chosen FUSE file system, unmounts it when destroyed only if the
 * mount succeeded, and reads the source tree once pending closes have reached the server.
 */
#include "tests/support/MontageFuse.h"

MontageFuse::MontageFuse(Montages::Fuse genre, std::optional<Montages::Caches> caches, Montages::Liens liens)
    : genre_(genre) {
  source_ = t_.makeDir("src");
  montage_ = t_.makeDir("mnt");
  // With no caches given, sshfs takes Defaut, and bindfs goes through Montages::fuse, which gives
  // it Coupes.
  if (genre == Montages::Fuse::Sshfs)
    ok_ = Montages::sshfs(source_, montage_, caches.value_or(Montages::Caches::Defaut), liens);
  else
    ok_ = caches ? Montages::bindfs(source_, montage_, *caches) : Montages::fuse(genre, source_, montage_);
}

MontageFuse::~MontageFuse() {
  if (ok_) Montages::demonter(montage_);
}

QString MontageFuse::fichier(const QString& rel, const QByteArray& contenu) {
  t_.makeFile("src/" + rel, contenu);
  return chemin(rel);
}

QString MontageFuse::dossier(const QString& rel) {
  t_.makeDir("src/" + rel);
  return chemin(rel);
}

QString MontageFuse::lien(const QString& rel, const QString& cible) {
  t_.makeLink("src/" + rel, cible);
  return chemin(rel);
}

QMap<QByteArray, QByteArray> MontageFuse::etat() const {
  // This only warns; the state is still returned and may hold a leftover ".fuse_hidden" file.
  if (ok_ && !Montages::fermeturesArrivees(source_)) qWarning("a file removed through the mount is still kept open");
  return TestSupport::treeState(source_);
}
