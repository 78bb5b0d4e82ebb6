#pragma once
// The local path a file URL names (a drop, a file manager's hand-over), as
// the same bytes: QUrl::toLocalFile decodes the path as UTF-8 and turns the
// bytes of a name that is not UTF-8 into U+FFFD, which names another item.

#include <QString>
#include <QUrl>

namespace platform {
// The path in the form of NameCodec; empty for a URL that is not a local file.
QString localPathOf(const QUrl& url);
}  // namespace platform
