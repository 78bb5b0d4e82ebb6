#pragma once
// Shared helpers for the tests: a temporary folder tree builder and a
// main() that clears every seam between test functions.

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

namespace TestSupport {

// A temporary folder for one test, removed at the end (even when read-only
// entries were made inside it).
class TempTree {
 public:
  TempTree();
  ~TempTree();
  QString root() const;                 // native path, no trailing "/"
  QString path(const QString& rel) const;
  QString makeFile(const QString& rel, const QByteArray& content = {});
  QString makeDir(const QString& rel);
  QString makeLink(const QString& rel, const QString& target);  // symlink, target as given
  bool isValid() const { return dir_.isValid(); }

 private:
  QTemporaryDir dir_;
};

bool runningAsRoot();

}  // namespace TestSupport
