#pragma once
// The small text rules on native paths ("/"-separated), shared by the whole
// program: no system call, no cleaning of "." or ".." names. Inline: they run
// once or twice per row of the main list.

#include <QString>
#include <climits>

#include "platform/NameCodec.h"

namespace platform {

// The length of the path without its final "/" (all of them; the root keeps its "/").
inline qsizetype lengthWithoutFinalSlash(QStringView path) {
  qsizetype n = path.size();
  while (n > 1 && path.at(n - 1) == u'/') --n;
  return n;
}

// The path without its final "/"; the root "/" stays "/".
inline QString withoutFinalSlash(QString path) {
  path.truncate(lengthWithoutFinalSlash(path));
  return path;
}

// The folder holding the item: "/" for an item of the root and for the root
// itself, "." for a bare name. Final "/" are ignored.
inline QString parentPath(const QString& path) {
  const qsizetype n = lengthWithoutFinalSlash(path);
  const qsizetype slash = n > 0 ? path.lastIndexOf(u'/', n - 1) : -1;
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

// The item's last name; "/" for the root. Final "/" are ignored.
inline QString itemName(const QString& path) {
  const qsizetype n = lengthWithoutFinalSlash(path);
  if (n == 1 && path.at(0) == u'/') return QStringLiteral("/");
  const qsizetype debut = n > 0 ? path.lastIndexOf(u'/', n - 1) + 1 : 0;
  return path.mid(debut, n - debut);
}

// The path as the program shows an item it knows to be a folder or not: a
// folder's ends with "/", anything else is shown as it is.
inline QString displayPathFor(const QString& path, bool isFolder) {
  if (isFolder && !path.endsWith(u'/')) return path + u'/';
  return path;
}

// A folder and a name joined by one "/". Sized once: a pass keeps one per
// renamed row, and strings grown by appending cost it much of its time.
inline QString joinPath(const QString& folder, const QString& name) {
  const bool slash = !folder.endsWith(u'/');
  QString path;
  path.reserve(folder.size() + (slash ? 1 : 0) + name.size());
  path.append(QStringView(folder));
  if (slash) path.append(u'/');
  return path.append(QStringView(name));
}

// Whether the system takes the path whole (open, lstat): its bytes are
// fewer than its limit, PATH_MAX with the final NUL. A UTF-16 unit is at
// most three bytes, so only a long text is encoded to be measured.
inline bool withinPathLimit(const QString& path) {
  if (path.size() * 3 < PATH_MAX) return true;
  return encodeName(path).size() < PATH_MAX;
}

}  // namespace platform
