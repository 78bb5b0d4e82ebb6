/*
 * Collects one item's facts into ItemInfo by one of two routes. By path, an lstat settles the link
 * facts and a statx then describes either the link or its target. For a PlacedItem, statx reads
 * the name inside the held folder, and the facts are given only while the identity there still
 * matches the one recorded. Both routes fill kind, size, lock, identity and dates through
 * fillFromStatx. Each short form makes its own lstat or stat call.
 */
#include "platform/ItemInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/ItemFlags.h"
#include "platform/NameCodec.h"
#include "platform/PlacedItem.h"
#include "platform/PosixSupport.h"

namespace platform {

namespace {
// The text of the link `name` of the folder `dir` (AT_FDCWD: a path).
QString readLinkText(int dir, const char* name) {
  // readlinkat writes no terminating zero and returns the length, so the buffer is cut to that
  // length before decoding.
  QByteArray buf(PATH_MAX, Qt::Uninitialized);
  const ssize_t n = ::readlinkat(dir, name, buf.data(), buf.size());
  if (n < 0) return {};
  buf.truncate(n);
  return decodeName(buf);
}

QString canonical(const QByteArray& p) {
  // Given a null buffer, realpath allocates the result with malloc, so it is freed once it has
  // been decoded.
  char* r = ::realpath(p.constData(), nullptr);
  if (!r) return {};
  const QString out = decodeName(QByteArray(r));
  std::free(r);
  return out;
}
// What one statx tells: the item exists, its kind, size, identity and dates.
void fillFromStatx(ItemInfo& info, const struct statx& sx) {
  info.exists = true;
  info.mode = sx.stx_mode;
  info.isFolder = S_ISDIR(sx.stx_mode);
  info.isFile = S_ISREG(sx.stx_mode);
  // Locked has the same meaning as in ItemFlags: only a regular file whose owner-write bit is
  // clear, never a folder or a link.
  info.isLocked = info.isFile && !(sx.stx_mode & S_IWUSR);
  info.length = qint64(sx.stx_size);
  info.identity = ItemIdentity::of(sx);
  info.modified = posix::fromTimespec(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  // The birth time where the file system keeps it, else the change time.
  const auto& born = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
  info.created = posix::fromTimespec(born.tv_sec, born.tv_nsec);
}
}  // namespace

ItemInfo itemInfo(const QString& path, bool resolveLinks) {
  ItemInfo info;
  info.path = path;
  info.resolvedPath = path;
  const QByteArray p = posix::itemPath(path);
  struct stat lst;
  // An item that cannot be read leaves exists false and resolvedPath equal to path.
  if (!posix::lstatPath(p, lst)) return info;
  info.isLink = S_ISLNK(lst.st_mode);
  info.isHidden = isHidden(path);
  if (info.isLink) {
    info.linkTarget = readLinkText(AT_FDCWD, p.constData());
    struct stat tst;
    // Following the link fails for a missing target or a loop, and both count as broken.
    info.isBrokenLink = ::stat(p.constData(), &tst) != 0;
  }
  int flags = AT_STATX_SYNC_AS_STAT;
  // Without resolution, statx describes the link itself, so length is the length of its text.
  if (!resolveLinks) flags |= AT_SYMLINK_NOFOLLOW;
  struct statx sx;
  if (::statx(AT_FDCWD, p.constData(), flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    // With resolution, a broken link reaches nothing.
    return info;
  }
  // Only a link that is being resolved gets a canonical path; any other item keeps the path as
  // given.
  if (resolveLinks && info.isLink) info.resolvedPath = canonical(p);
  fillFromStatx(info, sx);
  if (!info.isLink || resolveLinks) {
    // A folder must be both readable and searchable to be listed.
    const int mode = info.isFolder ? (R_OK | X_OK) : R_OK;
    info.isReadable = ::access(p.constData(), mode) == 0;
  } else {
    info.isReadable = true;  // a link's own text can always be read
  }
  return info;
}

ItemInfo itemInfo(const PlacedItem& item) {
  ItemInfo info;
  info.path = info.resolvedPath = item.path();
  // A held item that failed to open reads as missing, with exists false.
  if (!item.ok()) return info;
  const int dir = item.folderFd();
  const char* name = item.name().constData();
  struct statx sx;
  // The name is read again inside the held folder without following it, and its identity is
  // compared with the stat taken when the item was opened.
  if (::statx(dir, name, AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0 ||
      !ItemIdentity::of(sx).matches(item.stat()))
    return info;  // gone, or another item took the name meanwhile
  info.isLink = S_ISLNK(sx.stx_mode);
  const QString itemName = decodeName(item.name());
  // The hidden check uses the held folder's descriptor rather than a path, so the ".hidden"
  // consulted is the one in the folder the item was added from.
  info.isHidden = itemName.startsWith('.') || hiddenNamesAt(dir).contains(itemName);
  if (info.isLink) {
    info.linkTarget = readLinkText(dir, name);
    struct stat tst;
    // Flags of 0 follow the link, so a failure means its target is missing or it loops.
    info.isBrokenLink = ::fstatat(dir, name, &tst, 0) != 0;
  }
  fillFromStatx(info, sx);
  // As with the path form, a link counts as readable without a check.
  info.isReadable = info.isLink || ::faccessat(dir, name, info.isFolder ? (R_OK | X_OK) : R_OK, 0) == 0;
  return info;
}

bool exists(const QString& path) {
  struct stat st;
  return posix::lstatPath(posix::itemPath(path), st);
}

bool isFolder(const QString& path, bool resolveLinks) {
  struct stat st;
  const QByteArray p = posix::itemPath(path);
  const int r = resolveLinks ? ::stat(p.constData(), &st) : ::lstat(p.constData(), &st);
  return r == 0 && S_ISDIR(st.st_mode);
}

bool isSymLink(const QString& path) {
  struct stat st;
  return posix::lstatPath(posix::itemPath(path), st) && S_ISLNK(st.st_mode);
}

bool isBrokenLink(const QString& path) {
  const QByteArray p = posix::itemPath(path);
  struct stat st;
  if (!posix::lstatPath(p, st) || !S_ISLNK(st.st_mode)) return false;
  // The item is a link here, so a failed stat that follows it means a missing target or a loop.
  return ::stat(p.constData(), &st) != 0;
}

QString linkTarget(const QString& path) { return readLinkText(AT_FDCWD, posix::itemPath(path).constData()); }

QString resolveLink(const QString& path) {
  // Empty for anything that is not a link, or for a broken link; realpath then follows every link
  // along the way.
  if (!isSymLink(path) || isBrokenLink(path)) return {};
  return canonical(posix::itemPath(path));
}

}  // namespace platform
