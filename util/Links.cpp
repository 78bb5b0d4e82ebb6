/*
 * Creates shortcuts and symbolic links through the platform layer. A name holding "/" is refused,
 * and so is a name already taken, with the existence check made just before the creation.
 */
#include "util/Links.h"

#include <QDir>
#include <cerrno>

#include "platform/ItemInfo.h"
#include "platform/Links.h"
#include "platform/PathText.h"

namespace Fncts {

QString MakeShortcut(const QString& target, const QString& folder, const QString& name,
                     const QString& extension) {
  QString n = name, ext = extension;
  // "doc.lnk" with an empty extension splits into "doc" and ".lnk". A name of 4 characters or
  // fewer keeps the extension empty and is refused on the next line.
  if (ext.isEmpty() && n.size() >= 5) {
    ext = n.right(4);
    n.chop(4);
  }
  if (n.isEmpty() || ext != QLatin1String(".lnk") || n.contains(QLatin1Char('/'))) return QString();
  const QString path = QDir(folder).filePath(n + ext);
  if (platform::exists(path)) return QString();
  if (!platform::makeShortcut(target, path)) return QString();
  return path;
}

qint64 MakeSymbLk(const QString& target, const QString& folder, const QString& name,
                  const QString& suffix) {
  const QString n = name + suffix;
  if (n.isEmpty() || n.contains(QLatin1Char('/')) || n == QLatin1String(".") ||
      n == QLatin1String(".."))
    return 1;
  const QString link = QDir(folder).filePath(n);
  if (platform::exists(link)) return 1;
  // errno is cleared first, so a refusal that sets no error number reports 2 instead of a stale
  // number.
  errno = 0;
  if (platform::makeSymLink(link, platform::withoutFinalSlash(target))) return 0;
  const int e = errno;
  return e > 1 ? e : 2;  // 0 and 1 have their own meaning
}

}  // namespace Fncts
