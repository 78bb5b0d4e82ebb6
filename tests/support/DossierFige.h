#pragma once
// A folder in which nothing can be created, renamed or removed, for the
// duration of the guard: write bits cleared, or, for root (whom permissions
// do not stop), the immutable flag. ok() is false where neither works.

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include "tests/support/Refus.h"

class DossierFige {
 public:
  explicit DossierFige(const QString& dossier) : dossier_(dossier) {
    immuable_ = ::geteuid() == 0;
    ok_ = immuable_ ? TestSupport::drapeau(dossier_, FS_IMMUTABLE_FL, true)
                    : ::chmod(QFile::encodeName(dossier_).constData(), 0555) == 0;
  }
  ~DossierFige() {
    if (!ok_) return;
    if (immuable_) TestSupport::drapeau(dossier_, FS_IMMUTABLE_FL, false);
    else ::chmod(QFile::encodeName(dossier_).constData(), 0755);
  }
  DossierFige(const DossierFige&) = delete;
  DossierFige& operator=(const DossierFige&) = delete;
  bool ok() const { return ok_; }

 private:
  QString dossier_;
  bool ok_ = false;
  bool immuable_ = false;
};
