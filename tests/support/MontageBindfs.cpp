/*
 * Mounts src at mnt through bindfs when built, and unmounts it when destroyed only if that mount
 * succeeded.
 */
#include "tests/support/MontageBindfs.h"

#include "tests/support/Montages.h"

MontageBindfs::MontageBindfs() {
  source_ = t_.makeDir("src");
  montage_ = t_.makeDir("mnt");
  ok_ = Montages::bindfs(source_, montage_);
}

MontageBindfs::~MontageBindfs() {
  if (ok_) Montages::demonter(montage_);
}

// Made in the source tree, not through the mount; the returned path reaches it through the mount.
QString MontageBindfs::fichier(const QString& rel, const QByteArray& contenu) {
  t_.makeFile("src/" + rel, contenu);
  return chemin(rel);
}

QString MontageBindfs::dossier(const QString& rel) {
  t_.makeDir("src/" + rel);
  return chemin(rel);
}

QString MontageBindfs::lien(const QString& rel, const QString& cible) {
  t_.makeLink("src/" + rel, cible);
  return chemin(rel);
}
