#include "platform/HeldFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"

namespace platform {

HeldFolder::HeldFolder(const QString& path) : path_(withoutFinalSlash(path)) {
  if (path_.isEmpty()) path_ = QStringLiteral("/");
  fd_ = ::open(encodeName(path_).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) error_ = errno;
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

QString HeldFolder::childPath(const QByteArray& name) const {
  return (path_.endsWith(QLatin1Char('/')) ? path_ : path_ + QLatin1Char('/')) + decodeName(name);
}

}  // namespace platform
