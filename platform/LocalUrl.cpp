#include "platform/LocalUrl.h"

#include "platform/NameCodec.h"

namespace platform {
QString localPathOf(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  // A file on another host is no path of ours to decode.
  const QString host = url.host();
  if (!host.isEmpty() && host != u"localhost") return url.toLocalFile();
  return decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}
}  // namespace platform
