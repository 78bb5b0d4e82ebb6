#include "platform/PrivateSocket.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
// Room for a socket name of ours after the folder in sockaddr_un.
constexpr size_t kNameRoom = 40;

bool fitsSocketPath(const QByteArray& folder) {
  return folder.size() + kNameRoom < sizeof(sockaddr_un::sun_path);
}

// A real folder (never a link), owned by us, that nobody else can enter;
// with `tighten`, one of ours is made so.
bool privateFolder(const QByteArray& path, bool tighten) {
  const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
  if (ok && (st.st_mode & 077) != 0) ok = tighten && ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return ok;
}
}  // namespace

QString privateSocketFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && fitsSocketPath(runtime) && privateFolder(runtime, false))
    return QFile::decodeName(runtime);

  const QByteArray ours = QFile::encodeName(QDir::tempPath()) + "/brindlemorrow-" +
                          QByteArray::number(qulonglong(::geteuid()));
  if (!fitsSocketPath(ours)) return {};
  if (::mkdir(ours.constData(), 0700) != 0 && errno != EEXIST) return {};
  return privateFolder(ours, true) ? QFile::decodeName(ours) : QString();
}

std::optional<uid_t> peerUid(qintptr socketDescriptor) {
  if (socketDescriptor < 0) return std::nullopt;
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
    return std::nullopt;
  return cred.uid;
}

bool peerIsSameUser(qintptr socketDescriptor) {
  const std::optional<uid_t> uid = peerUid(socketDescriptor);
  return uid && *uid == ::geteuid();
}

}  // namespace platform
