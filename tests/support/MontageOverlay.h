#pragma once
// A temporary tree with an overlay file system at "mnt", its layers in a
// tmpfs of their own at "couches" (one file system for all three, as a
// container's home on one disk: an item keeps its number when it is copied
// up): "couches/bas" the lower layer, "couches/haut" the upper one. The test
// fills the lower layer, then mounts (redirect_dir off: a folder of the
// lower layer cannot be renamed); from then on it works through the mount,
// and what it makes there lands in the upper layer. Unmounted at the end.
// The test must have entered the private mount namespace (Montages.h); ok()
// is false when a mount was refused (BM_MONTE_OU_SAUT(o.ok()) then).

#include <QByteArray>
#include <QString>

#include "tests/support/Montages.h"
#include "tests/support/TestSupport.h"

class MontageOverlay {
 public:
  MontageOverlay();  // the tmpfs of the layers
  ~MontageOverlay();
  MontageOverlay(const MontageOverlay&) = delete;
  MontageOverlay& operator=(const MontageOverlay&) = delete;

  bool ok() const { return ok_; }
  // Items of the lower layer (their folders too), before monter().
  void fichierBas(const QString& rel, const QByteArray& contenu = {});
  void dossierBas(const QString& rel);
  // The overlay over the layers; false when refused (ok() then too).
  bool monter();

  const QString& montage() const { return montage_; }
  // `rel` (relative, "/"-separated) through the mount.
  QString chemin(const QString& rel) const { return montage_ + '/' + rel; }
  // Items made through the mount, in the upper layer (their folders too); the path.
  QString fichier(const QString& rel, const QByteArray& contenu = {});
  QString dossier(const QString& rel);
  // `rel` in the upper layer itself, below the mount (empty: the layer).
  QString dessus(const QString& rel = {}) const { return couches_ + "/haut" + (rel.isEmpty() ? QString() : '/' + rel); }

 private:
  TestSupport::TempTree t_;
  QString couches_, montage_;
  bool ok_ = false, couchesMontees_ = false, monte_ = false;
};
