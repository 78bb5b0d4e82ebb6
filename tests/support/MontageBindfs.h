#pragma once
// A temporary tree whose folder "src" is shown through bindfs at "mnt": a
// real FUSE file system that refuses every flag of renameat2 and O_TMPFILE,
// unmounted at the end. The test must have entered the private mount
// namespace (Montages.h); ok() is false when the mount was refused.
// The program works through the mount; a test builds and checks the tree in
// the source, what the disk below really holds.

#include <QString>

#include "tests/support/TestSupport.h"

class MontageBindfs {
 public:
  MontageBindfs();
  ~MontageBindfs();
  MontageBindfs(const MontageBindfs&) = delete;
  MontageBindfs& operator=(const MontageBindfs&) = delete;

  bool ok() const { return ok_; }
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

 private:
  TestSupport::TempTree t_;
  QString source_, montage_;
  bool ok_ = false;
};
