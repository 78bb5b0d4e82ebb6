#include "platform/ItemFlags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {
QByteArray hiddenFileOf(const QString& folder) {
  QByteArray f = encodeName(folder);
  if (!f.endsWith('/')) f += '/';
  return f + ".hidden";
}

// Reads a whole small file (relative to folderFd, or AT_FDCWD); false when it
// cannot be read (missing is not an error).
bool readSmallFile(int folderFd, const QByteArray& path, QByteArray& out, bool& missing) {
  out.clear();
  missing = false;
  const int fd = ::openat(folderFd, path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return missing;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, n);
  }
  ::close(fd);
  return true;
}

QList<QByteArray> hiddenLines(const QByteArray& content) {
  QList<QByteArray> lines = content.split('\n');
  for (auto& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

// Writes folder/.hidden through a temporary file renamed into place, so a
// crash never leaves half a list. Replacing ".hidden" is the very command here.
bool writeHiddenFile(const QByteArray& target, const QByteArray& content, QString* error) {
  // A ".hidden" that is a link may name any file (one planted by an archive,
  // say): it is left alone and the change refused.
  struct stat st;
  if (::lstat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
    posix::setError(error, EPERM, "\".hidden\" is not a plain file");
    return false;
  }
  const QByteArray tmp = target + ".bm-XXXXXX";
  QByteArray tmpl = tmp;
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    posix::setError(error, errno, "\".hidden\"");
    return false;
  }
  ::fchmod(fd, 0644);
  qsizetype done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.constData() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      posix::setError(error, errno, "\".hidden\"");
      ::close(fd);
      ::unlink(tmpl.constData());
      return false;
    }
    done += n;
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    posix::setError(error, errno, "\".hidden\"");
    ::unlink(tmpl.constData());
    return false;
  }
  if (::rename(tmpl.constData(), target.constData()) != 0) {
    posix::setError(error, errno, "\".hidden\"");
    ::unlink(tmpl.constData());
    return false;
  }
  return true;
}

// The list with `removed` taken out and `added` put at the end; other lines
// are kept as they stand.
QByteArray editedHiddenList(const QByteArray& content, const QList<QByteArray>& added,
                            const QSet<QByteArray>& removed) {
  QByteArray out = content;
  if (!removed.isEmpty()) {
    QList<QByteArray> lines = hiddenLines(content);
    lines.removeIf([&removed](const QByteArray& l) { return removed.contains(l); });
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    out = lines.join('\n');
    if (!out.isEmpty()) out += '\n';
  }
  for (const QByteArray& name : added) {
    if (!out.isEmpty() && !out.endsWith('\n')) out += '\n';
    out += name + '\n';
  }
  return out;
}

// A name that can be listed in ".hidden": one line, not the root.
bool listableName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String("/") && !name.contains('\n') && !name.contains('\r');
}
}  // namespace

namespace {
QSet<QString> hiddenNamesOf(int folderFd, const QByteArray& file) {
  QSet<QString> names;
  QByteArray content;
  bool missing;
  if (!readSmallFile(folderFd, file, content, missing)) return names;
  for (const QByteArray& l : hiddenLines(content))
    if (!l.isEmpty()) names.insert(decodeName(l));
  return names;
}
}  // namespace

QSet<QString> hiddenNamesIn(const QString& folder) { return hiddenNamesOf(AT_FDCWD, hiddenFileOf(folder)); }

QSet<QString> hiddenNamesAt(int folderFd) { return hiddenNamesOf(folderFd, QByteArrayLiteral(".hidden")); }

bool isHidden(const QString& path) {
  const QString name = itemName(path);
  if (name.startsWith('.')) return name != "/";
  if (name == "/") return false;
  return hiddenNamesIn(parentPath(path)).contains(name);
}

bool setHidden(const QString& path, bool hidden, QString* error) {
  const QString name = itemName(path);
  struct stat st;
  if (!posix::lstatPath(posix::itemPath(path), st)) {
    posix::setError(error, ENOENT);
    return false;
  }
  if (name == "/") {
    posix::setError(error, EPERM);
    return false;
  }
  if (name.startsWith('.')) {
    if (hidden) return true;
    posix::setError(error, EPERM, "a name beginning with \".\" is always hidden");
    return false;
  }
  if (hidden && (name.contains('\n') || name.contains('\r'))) {
    // ".hidden" holds one name a line: such a name cannot be listed.
    posix::setError(error, EINVAL, "a name holding a line end cannot be listed in \".hidden\"");
    return false;
  }
  const QByteArray file = hiddenFileOf(parentPath(path));
  QByteArray content;
  bool missing;
  if (!readSmallFile(AT_FDCWD, file, content, missing)) {
    posix::setError(error, errno, "\".hidden\"");
    return false;
  }
  const QByteArray raw = encodeName(name);
  const bool listed = hiddenLines(content).contains(raw);
  if (listed == hidden) return true;
  if (hidden) return writeHiddenFile(file, editedHiddenList(content, {raw}, {}), error);
  return writeHiddenFile(file, editedHiddenList(content, {}, {raw}), error);
}

QList<HiddenSwitch> switchHidden(const QStringList& paths) {
  QList<HiddenSwitch> out(paths.size());
  // Items by folder; an item given twice is switched once.
  QHash<QString, QList<qsizetype>> byFolder;
  QStringList folders;
  QHash<QByteArray, qsizetype> firstOf;
  QList<qsizetype> sameAs(paths.size(), -1);
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QByteArray key = posix::itemPath(paths.at(i));
    const auto seen = firstOf.constFind(key);
    if (seen != firstOf.constEnd()) {
      sameAs[i] = *seen;
      continue;
    }
    firstOf.insert(key, i);
    const QString folder = parentPath(paths.at(i));
    auto& group = byFolder[folder];
    if (group.isEmpty()) folders.append(folder);
    group.append(i);
  }

  for (const QString& folder : std::as_const(folders)) {
    const QList<qsizetype>& items = byFolder.value(folder);
    const QByteArray file = hiddenFileOf(folder);
    QByteArray content;
    bool missing;
    const bool readable = readSmallFile(AT_FDCWD, file, content, missing);
    QSet<QByteArray> listed;
    for (const QByteArray& l : hiddenLines(content)) listed.insert(l);
    // Every item looked up from its folder by name: one lookup, not a whole path each.
    const int folderFd = ::open(encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const auto exists = [folderFd](const QByteArray& raw) {
      struct stat st;
      return folderFd >= 0 && ::fstatat(folderFd, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    };
    QList<QByteArray> added;
    QSet<QByteArray> removed;
    for (qsizetype i : items) {
      HiddenSwitch& r = out[i];
      const QString name = itemName(paths.at(i));
      const QByteArray raw = encodeName(name);
      r.exists = exists(raw);
      r.hiddenNow = name.startsWith('.') || listed.contains(raw);
      r.wanted = !r.hiddenNow;
      // Left as it is: a name beginning with "." cannot be made visible, a
      // name holding a line end cannot be listed, and a list that cannot be
      // read is never written over.
      if (!r.exists || !readable || !listableName(name) || name.startsWith('.')) continue;
      if (r.wanted)
        added.append(raw);
      else
        removed.insert(raw);
    }
    if ((!added.isEmpty() || !removed.isEmpty()) &&
        writeHiddenFile(file, editedHiddenList(content, added, removed), nullptr)) {
      // Every item read back from the list as it now stands.
      const QSet<QString> now = hiddenNamesIn(folder);
      for (qsizetype i : items) {
        HiddenSwitch& r = out[i];
        const QString name = itemName(paths.at(i));
        r.exists = exists(encodeName(name));
        r.hiddenNow = name.startsWith('.') || now.contains(name);
      }
    }
    if (folderFd >= 0) ::close(folderFd);
  }
  for (qsizetype i = 0; i < paths.size(); ++i)
    if (sameAs.at(i) >= 0) out[i] = out.at(sameAs.at(i));
  return out;
}

bool isLocked(const QString& path) {
  struct stat st;
  return posix::lstatPath(posix::itemPath(path), st) && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

bool setLocked(const QString& path, bool locked, QString* error) {
  const QByteArray p = posix::itemPath(path);
  struct stat st;
  if (!posix::lstatPath(p, st)) {
    posix::setError(error, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    // Folders and links are never locked and never changed.
    if (!locked) return true;
    posix::setError(error, EPERM, "only files can be locked");
    return false;
  }
  mode_t mode = st.st_mode & 07777;
  mode = locked ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (mode == (st.st_mode & 07777)) return true;
  if (::fchmodat(AT_FDCWD, p.constData(), mode, 0) != 0) {
    posix::setError(error, errno);
    return false;
  }
  return true;
}

bool extensionVisible(const QString&) { return true; }
bool setExtensionVisible(const QString&, bool visible) { return visible; }

QString typeCode(const QString&) { return {}; }
QString creatorCode(const QString&) { return {}; }
bool setTypeCode(const QString&, const QString& code) { return code.isEmpty(); }
bool setCreatorCode(const QString&, const QString& code) { return code.isEmpty(); }

}  // namespace platform
