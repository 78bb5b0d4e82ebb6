/*
 * Shows an item in the file manager. It first asks over the session D-Bus for the item to be shown
 * selected, and waits up to five seconds for an answer. When that fails, it opens the parent
 * folder's file URL through openUrl. File URLs are built from the path's encoded bytes.
 */
#include "platform/Reveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>

#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/UrlOpener.h"

namespace platform {
namespace {
// Slashes stay as separators and every other reserved or non-ASCII byte becomes %XX, so the
// Latin-1 text holds only ASCII.
QUrl fileUrl(const QString& path) {
  // Through the raw bytes, so a name that is not valid UTF-8 survives.
  return QUrl(QString::fromLatin1("file://" + encodeName(path).toPercentEncoding("/")));
}

bool showItemsOverDBus(const QString& path) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{fileUrl(path).toString(QUrl::FullyEncoded)} << QString();
  // An error reply or a timeout is not a ReplyMessage, so the caller falls back to opening the
  // parent folder.
  const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
  return reply.type() == QDBusMessage::ReplyMessage;
}
}  // namespace

bool revealInFileManager(const QString& path) {
  // The root has no parent to open, so "/" is opened itself, and only while it is a folder.
  if (path == "/" || path.isEmpty()) return isFolder("/") && openUrl(fileUrl("/"));
  if (showItemsOverDBus(path)) return true;
  return openUrl(fileUrl(parentPath(path)));
}
}  // namespace platform
