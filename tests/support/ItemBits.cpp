/*
 * Helpers that read and set a test item's bits by path with the system's calls, each path first
 * turned into bytes through platform::encodeName so that names which are not UTF-8 keep their
 * exact bytes. lstat, llistxattr and lsetxattr act on the item itself, not on what a link points
 * to. setfacl runs the external tool and logs why it failed.
 */
#include "tests/support/ItemBits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtDebug>

#include "platform/NameCodec.h"
#include "tests/support/TestSupport.h"

namespace TestSupport {

namespace {
// The bytes of the name, also for names that are not UTF-8 (see NameCodec.h).
QByteArray enc(const QString& p) { return platform::encodeName(p); }
}  // namespace

mode_t modeOf(const QString& path) {
  struct stat st {};
  ::lstat(enc(path).constData(), &st);
  // Masking with 07777 keeps the permission and special bits and drops the file-type bits; when
  // lstat fails, the zeroed stat makes this 0.
  return st.st_mode & 07777;
}

bool setMode(const QString& path, mode_t mode) { return ::chmod(enc(path).constData(), mode) == 0; }

QStringList attributeNames(const QString& path) {
  // A 64 KiB buffer: a list longer than this makes llistxattr fail, and the result is then an
  // empty list.
  QByteArray buf(65536, '\0');
  const ssize_t n = ::llistxattr(enc(path).constData(), buf.data(), buf.size());
  QStringList names;
  if (n <= 0) return names;
  // The kernel hands back names separated by NUL bytes; the empty piece after the last NUL is
  // skipped.
  for (const QByteArray& a : buf.left(n).split('\0'))
    if (!a.isEmpty()) names << QString::fromUtf8(a);
  names.sort();
  return names;
}

bool setAttribute(const QString& path, const char* name) {
  // The value is the single byte "v"; flags 0 create the attribute or replace an existing one.
  return ::lsetxattr(enc(path).constData(), name, "v", 1, 0) == 0;
}

bool throughFolder(const QString& item, const std::function<bool(int, const QByteArray&)>& step) {
  const QFileInfo info(item);
  const int fd = ::open(enc(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // The folder's descriptor lives only for the step's call and is closed whatever the step
  // returns.
  const bool ok = step(fd, enc(info.fileName()));
  ::close(fd);
  return ok;
}

bool setfacl(const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("setfacl"), args);
  // A start failure, a timeout after kAttenteMs, a crash or a non-zero exit all count as failure.
  if (p.waitForFinished(kAttenteMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
  qWarning() << "setfacl" << args << "failed:" << p.readAll() << p.errorString();
  return false;
}

}  // namespace TestSupport
