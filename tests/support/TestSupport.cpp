#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace TestSupport {

TempTree::TempTree() : dir_(QDir::tempPath() + "/tree-XXXXXX") {}

TempTree::~TempTree() {
  // Restore permissions so the removal can reach everything a test locked.
  QProcess::execute("chmod", {"-R", "u+rwX", dir_.path()});
}

QString TempTree::root() const { return dir_.path(); }

QString TempTree::path(const QString& rel) const { return dir_.path() + "/" + rel; }

QString TempTree::makeFile(const QString& rel, const QByteArray& content) {
  const QString p = path(rel);
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (f.open(QIODevice::WriteOnly)) f.write(content);
  return p;
}

QString TempTree::makeDir(const QString& rel) {
  const QString p = path(rel);
  QDir().mkpath(p);
  return p;
}

QString TempTree::makeLink(const QString& rel, const QString& target) {
  const QString p = path(rel);
  QDir().mkpath(QFileInfo(p).absolutePath());
  ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData());
  return p;
}

bool runningAsRoot() { return ::geteuid() == 0; }

}  // namespace TestSupport
