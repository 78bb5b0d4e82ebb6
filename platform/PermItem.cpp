/*
 * Reads the item a batch-permissions command will change. The path, without its final "/", is
 * looked at with lstat; for a link, the target given by resolveLink is looked at again without
 * following it. Owner and group numbers become names through the reentrant account and group
 * database calls. Any failure fills the error text and leaves ok false.
 */
#include "platform/PermItem.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ItemInfo.h"
#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {
// sysconf returns -1 when there is no fixed limit, so 16384 serves as the starting size; callers
// double it on ERANGE.
long bufferSize(int name) {
  const long n = ::sysconf(name);
  return n > 0 ? n : 16384;
}
}  // namespace

QString userName(uid_t uid) {
  QByteArray buf(bufferSize(_SC_GETPW_R_SIZE_MAX), Qt::Uninitialized);
  struct passwd pw, *found = nullptr;
  while (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == ERANGE) buf.resize(buf.size() * 2);
  // When no account was found, or the lookup failed otherwise, found stays null and the number is
  // shown as text: uid 1000 gives "1000".
  return found ? decodeName(QByteArray(found->pw_name)) : QString::number(uid);
}

QString groupName(gid_t gid) {
  QByteArray buf(bufferSize(_SC_GETGR_R_SIZE_MAX), Qt::Uninitialized);
  struct group gr, *found = nullptr;
  while (::getgrgid_r(gid, &gr, buf.data(), buf.size(), &found) == ERANGE) buf.resize(buf.size() * 2);
  return found ? decodeName(QByteArray(found->gr_name)) : QString::number(gid);
}

PermItem readPermItem(const QString& path) {
  PermItem item;
  QByteArray p = posix::itemPath(path);
  item.path = decodeName(p);
  struct stat st;
  if (!posix::lstatPath(p, st)) {
    posix::setError(&item.error, errno, item.path);
    return item;
  }
  if (S_ISLNK(st.st_mode)) {
    const QString target = resolveLink(item.path);
    // The target is read by its own path, so that what is shown and what is
    // later checked (its device and inode) are one item; a link there now
    // means that the path changed meanwhile.
    p = posix::itemPath(target);
    int err = 0;
    // An empty target means the link could not be resolved, and it is reported like a missing
    // target.
    if (target.isEmpty()) err = ENOENT;
    else if (!posix::lstatPath(p, st)) err = errno;
    else if (S_ISLNK(st.st_mode)) err = ELOOP;
    if (err) {
      item.brokenLink = true;
      posix::setError(&item.error, err, item.path);
      return item;
    }
    item.path = target;
  }
  item.ok = true;
  item.isFolder = S_ISDIR(st.st_mode);
  item.uid = st.st_uid;
  item.gid = st.st_gid;
  // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file-type
  // bits.
  item.mode = st.st_mode & 07777;
  item.identity = ItemIdentity::of(st);
  item.look = ItemLook::of(st);
  item.owner = userName(st.st_uid);
  item.group = groupName(st.st_gid);
  return item;
}

}  // namespace platform
