#include "tests/support/MontageFuse.h"

MontageFuse::MontageFuse(Montages::Fuse genre, std::optional<Montages::Caches> caches) : genre_(genre) {
  source_ = t_.makeDir("src");
  montage_ = t_.makeDir("mnt");
  ok_ = !caches ? Montages::fuse(genre, source_, montage_)
        : genre == Montages::Fuse::Sshfs ? Montages::sshfs(source_, montage_, *caches)
                                         : Montages::bindfs(source_, montage_, *caches);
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
