#pragma once
// A temporary tree whose folder "src" is shown at "mnt" through a real FUSE
// file system (bindfs or sshfs: Montages::Fuse), unmounted at the end. The
// test must have entered the private mount namespace (Montages.h); ok() is
// false when the mount was refused (BM_MONTE_OU_SAUT(b.ok()) then).
// The program works through the mount; a test builds and checks the tree in
// the source, what the disk below really holds.

#include <QString>
#include <optional>

#include "tests/support/Montages.h"
#include "tests/support/TestSupport.h"

class MontageFuse {
 public:
  // `caches`: as Montages::fuse has them unless said (bindfs's off, sshfs's
  // defaults). `liens`: sshfs's hard links.
  explicit MontageFuse(Montages::Fuse genre, std::optional<Montages::Caches> caches = {},
                       Montages::Liens liens = Montages::Liens::Permis);
  ~MontageFuse();
  MontageFuse(const MontageFuse&) = delete;
  MontageFuse& operator=(const MontageFuse&) = delete;

  bool ok() const { return ok_; }
  Montages::Fuse genre() const { return genre_; }
  // The folder below the mount, and the mount.
  const QString& source() const { return source_; }
  const QString& montage() const { return montage_; }
  // `rel` (relative, "/"-separated) through the mount, and below it.
  QString chemin(const QString& rel) const { return montage_ + '/' + rel; }
  QString dessous(const QString& rel) const { return source_ + '/' + rel; }
  // Items made below the mount (their folders too); the path through the mount.
  QString fichier(const QString& rel, const QByteArray& contenu = {});
  QString dossier(const QString& rel);
  QString lien(const QString& rel, const QString& cible);
  // What the folder below holds (TestSupport::treeState), once the server
  // has had the last close of every file removed through the mount
  // (Montages::fermeturesArrivees).
  QMap<QByteArray, QByteArray> etat() const;

 private:
  Montages::Fuse genre_;
  TestSupport::TempTree t_;
  QString source_, montage_;
  bool ok_ = false;
};
