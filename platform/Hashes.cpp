#include "platform/Hashes.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <QCryptographicHash>
#include <cerrno>

#include "platform/NameCodec.h"

namespace platform {

namespace {
QCryptographicHash::Algorithm algorithmOf(HashKind kind) {
  switch (kind) {
    case HashKind::Md5: return QCryptographicHash::Md5;
    case HashKind::Sha1: return QCryptographicHash::Sha1;
    case HashKind::Sha256: return QCryptographicHash::Sha256;
    case HashKind::Sha512: return QCryptographicHash::Sha512;
    case HashKind::Sha3_256: return QCryptographicHash::RealSha3_256;
    case HashKind::Sha3_512: return QCryptographicHash::RealSha3_512;
    case HashKind::Crc32: break;
  }
  return QCryptographicHash::Md5;
}

// One running hash of either family.
class Hasher {
 public:
  explicit Hasher(HashKind kind) : kind_(kind), hash_(algorithmOf(kind)) {}
  void add(const char* data, qsizetype size) {
    if (kind_ != HashKind::Crc32) {
      hash_.addData(QByteArrayView(data, size));
      return;
    }
    while (size > 0) {
      const uInt part = uInt(std::min<qsizetype>(size, 1 << 30));
      crc_ = ::crc32(crc_, reinterpret_cast<const Bytef*>(data), part);
      data += part;
      size -= part;
    }
  }
  QString hex() const {
    if (kind_ == HashKind::Crc32) return QString::asprintf("%08lx", crc_ & 0xffffffffUL);
    return QString::fromLatin1(hash_.result().toHex());
  }

 private:
  HashKind kind_;
  QCryptographicHash hash_;
  uLong crc_ = ::crc32(0L, Z_NULL, 0);
};
}  // namespace

QString hashBytes(HashKind kind, const QByteArray& data) {
  Hasher h(kind);
  h.add(data.constData(), data.size());
  return h.hex();
}

std::optional<QString> hashFile(HashKind kind, const QString& path, const std::atomic<bool>* stop) {
  const int fd = ::open(encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  Hasher h(kind);
  QByteArray buf(1 << 20, Qt::Uninitialized);
  for (;;) {
    if (stop && stop->load()) {
      ::close(fd);
      return std::nullopt;
    }
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    h.add(buf.constData(), n);
  }
  ::close(fd);
  return h.hex();
}

}  // namespace platform
