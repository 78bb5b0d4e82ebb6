/*
 * Converts between native paths and the absolute, clean text the program shows. displayPath
 * anchors a relative path at the current folder, cleans it and may mark a folder with "/".
 * fromDisplayPath splits the text into names, requires each folder on the way to exist, and may
 * resolve a final link.
 */
#include "platform/DisplayPath.h"

#include <QDir>
#include <sys/stat.h>

#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"

namespace platform {

QString displayPath(const QString& path, bool folderSlash) {
  QString p = path;
  // For example, "a/../b" with /home current becomes "/home/b".
  if (!p.startsWith('/')) p = QDir::currentPath() + '/' + p;
  p = QDir::cleanPath(p);
  if (p == "/") return p;
  if (folderSlash && isFolder(p)) p += '/';
  return p;
}

std::optional<QString> fromDisplayPath(const QString& text, bool followLinkAtEnd) {
  if (!text.startsWith('/')) return std::nullopt;
  if (text == "/") return QStringLiteral("/");
  QString t = text;
  if (t.endsWith('/')) t.chop(1);
  const QStringList pieces = t.mid(1).split('/');
  QString current;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const QString& piece = pieces[i];
    // Doubled slashes give an empty name: "/a//b" is refused.
    if (piece.isEmpty()) return std::nullopt;
    current += '/' + piece;
    if (i + 1 < pieces.size()) {
      // Folders on the way must exist; the kernel follows links there.
      struct stat st;
      if (::stat(encodeName(current).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    }
  }
  if (followLinkAtEnd && isSymLink(current)) {
    const QString reached = resolveLink(current);
    // If resolveLink gives nothing, the link's own target is used, joined to the link's folder
    // when relative and cleaned: a link /a/l to "../b" gives "/b".
    if (!reached.isEmpty()) return reached;
    const QString target = linkTarget(current);
    return target.startsWith('/') ? QDir::cleanPath(target)
                                  : QDir::cleanPath(parentPath(current) + '/' + target);
  }
  return current;
}

}  // namespace platform
