/*
 * Appends the URL to the seam's list when that list exists; otherwise asks the desktop to open it.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

#include "platform/Seams.h"

namespace platform {
bool openUrl(const QUrl& url) {
  if (auto* urls = Seams::openedUrls()) {
    urls->append(url);
    return true;
  }
  return QDesktopServices::openUrl(url);
}
}  // namespace platform
