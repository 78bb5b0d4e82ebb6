#pragma once
// Opens a URL with the desktop's default handler. The URL-recorder seam, when
// installed, records it instead (and the call succeeds).

#include <QUrl>

namespace platform {
bool openUrl(const QUrl& url);
}
