#include "platform/PermSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QtEndian>
#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {

constexpr char kAclAccess[] = "system.posix_acl_access";
constexpr char kAclDefault[] = "system.posix_acl_default";

// The item opened without following it (O_PATH: no read right needed), and
// the /proc path through which the calls that take a path reach exactly that
// item, never a link's target: the item is known not to be a link when used.
class OpenedItem {
 public:
  OpenedItem(int dirFd, const QByteArray& name) {
    fd_ = name.isEmpty() ? ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0)
                         : ::openat(dirFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
      err_ = errno;
      return;
    }
    if (::fstat(fd_, &st_) != 0) {
      err_ = errno;
      return;
    }
    proc_ = "/proc/self/fd/" + QByteArray::number(fd_);
  }
  ~OpenedItem() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenedItem(const OpenedItem&) = delete;
  OpenedItem& operator=(const OpenedItem&) = delete;

  int error() const { return err_; }
  const struct stat& st() const { return st_; }
  const char* path() const { return proc_.constData(); }

 private:
  int fd_ = -1;
  int err_ = 0;
  struct stat st_ {};
  QByteArray proc_;
};

bool fail(QString* error, const QByteArray& name, int err, const QString& what = {}) {
  const QString item = decodeName(name);
  posix::setError(error, err, what.isEmpty() ? item : item + ": " + what);
  return false;
}

// No attribute to act on: the item has none of that name, or its file system keeps none.
bool noAttribute(int err) { return err == ENODATA || err == ENOTSUP; }

bool unlock(const OpenedItem& item, const QByteArray& name, QString* error) {
  const mode_t mode = item.st().st_mode;
  if (!S_ISREG(mode) || (mode & S_IWUSR)) return true;
  if (::chmod(item.path(), (mode & 07777) | S_IWUSR) != 0) return fail(error, name, errno);
  return true;
}

bool clearXattrs(const OpenedItem& item, const QByteArray& name, QString* error) {
  QByteArray names;
  for (;;) {
    const ssize_t size = ::listxattr(item.path(), nullptr, 0);
    if (size < 0) return noAttribute(errno) ? true : fail(error, name, errno);
    if (size == 0) return true;
    names.resize(size);
    const ssize_t got = ::listxattr(item.path(), names.data(), names.size());
    if (got >= 0) {
      names.truncate(got);
      break;
    }
    if (errno != ERANGE) return fail(error, name, errno);  // ERANGE: the list grew meanwhile
  }
  bool ok = true;
  for (const QByteArray& attr : names.split('\0')) {
    if (attr.isEmpty() || attr.startsWith("system.")) continue;
    if (::removexattr(item.path(), attr.constData()) == 0 || errno == ENODATA) continue;
    const int err = errno;
    // Attributes outside the user namespace (trusted, security) are only
    // removable with privileges: without them they are not this user's to remove.
    if (!attr.startsWith("user.") && (err == EPERM || err == EACCES || err == ENOTSUP)) continue;
    if (ok) fail(error, name, err, QString::fromUtf8(attr));
    ok = false;
  }
  return ok;
}

// POSIX access list as the kernel stores it: a little-endian version 2
// header, then entries of tag, permission and id.
constexpr quint32 kAclVersion = 2;
constexpr quint16 kUserObj = 0x01, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr quint32 kUndefinedId = 0xFFFFFFFFu;
constexpr int kHeader = 4, kEntry = 8;

bool readAttribute(const char* path, const char* attr, QByteArray& out, int& err) {
  for (;;) {
    const ssize_t size = ::getxattr(path, attr, nullptr, 0);
    if (size < 0) {
      err = errno;
      return false;
    }
    out.resize(size);
    const ssize_t got = ::getxattr(path, attr, out.data(), out.size());
    if (got >= 0) {
      out.truncate(got);
      return true;
    }
    if (errno != ERANGE) {
      err = errno;
      return false;
    }
  }
}

void appendEntry(QByteArray& acl, quint16 tag, quint16 perm) {
  char entry[kEntry];
  qToLittleEndian<quint16>(tag, entry);
  qToLittleEndian<quint16>(perm, entry + 2);
  qToLittleEndian<quint32>(kUndefinedId, entry + 4);
  acl.append(entry, kEntry);
}

bool clearAccessLists(const OpenedItem& item, const QByteArray& name, QString* error) {
  QByteArray acl;
  int err = 0;
  if (readAttribute(item.path(), kAclAccess, acl, err)) {
    if (acl.size() < kHeader || (acl.size() - kHeader) % kEntry != 0 ||
        qFromLittleEndian<quint32>(acl.constData()) != kAclVersion)
      return fail(error, name, EINVAL, QStringLiteral("unreadable access list"));
    int user = -1, group = -1, mask = 7, other = -1;
    for (qsizetype at = kHeader; at < acl.size(); at += kEntry) {
      const quint16 tag = qFromLittleEndian<quint16>(acl.constData() + at);
      const int perm = qFromLittleEndian<quint16>(acl.constData() + at + 2) & 7;
      if (tag == kUserObj) user = perm;
      else if (tag == kGroupObj) group = perm;
      else if (tag == kMask) mask = perm;
      else if (tag == kOther) other = perm;
    }
    if (user < 0 || group < 0 || other < 0)
      return fail(error, name, EINVAL, QStringLiteral("unreadable access list"));
    // Writing the three base entries alone turns the list into plain mode
    // bits in one step, so the group never holds the mask's wider rights.
    QByteArray base;
    char header[kHeader];
    qToLittleEndian<quint32>(kAclVersion, header);
    base.append(header, kHeader);
    appendEntry(base, kUserObj, quint16(user));
    appendEntry(base, kGroupObj, quint16(group & mask));
    appendEntry(base, kOther, quint16(other));
    if (::setxattr(item.path(), kAclAccess, base.constData(), base.size(), 0) != 0)
      return fail(error, name, errno);
    // A file system that keeps even a base list as it is: the mode now holds
    // the right bits, so the list itself can go.
    if (::removexattr(item.path(), kAclAccess) != 0 && !noAttribute(errno)) return fail(error, name, errno);
  } else if (!noAttribute(err)) {
    return fail(error, name, err);
  }
  if (S_ISDIR(item.st().st_mode) && ::removexattr(item.path(), kAclDefault) != 0 && !noAttribute(errno))
    return fail(error, name, errno);
  return true;
}

}  // namespace

bool applyPermStepAt(PermStep step, int dirFd, const QByteArray& name, QString* error) {
  const OpenedItem item(dirFd, name);
  if (item.error()) return fail(error, name, item.error());
  if (S_ISLNK(item.st().st_mode)) return true;
  switch (step) {
    case PermStep::Unlock: return unlock(item, name, error);
    case PermStep::ClearXattrs: return clearXattrs(item, name, error);
    case PermStep::ClearAccessLists: return clearAccessLists(item, name, error);
  }
  return false;
}


}  // namespace platform
