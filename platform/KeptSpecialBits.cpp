/*
 * Keeps the set-user-ID and set-group-ID bits that an ownership change would clear, then puts them
 * back. note records each such item with its names below the top, its identity and its bits, for
 * the item alone or for a whole tree. restore reopens each recorded item by those names without
 * following links, and adds back only the bits lost, and only where the identity still matches.
 * note must run before the change and restore after it, each on a descriptor of the same item.
 */
#include "platform/KeptSpecialBits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PosixSupport.h"
#include "platform/TreeWalker.h"

namespace platform {

namespace {
constexpr mode_t kSpecial = S_ISUID | S_ISGID;

// Folders keep their bits through a chown; links have none.
bool loses(const struct stat& st) { return !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) && (st.st_mode & kSpecial); }

// The item at `names` below `topFd`, opened without following any link on
// the way (O_PATH), or -1.
int openBelow(int topFd, const QList<QByteArray>& names) {
  // Empty names stand for the top item itself; it is duplicated so that the caller can close the
  // result as it closes any other.
  if (names.isEmpty()) return ::fcntl(topFd, F_DUPFD_CLOEXEC, 0);
  int folder = topFd;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    // O_DIRECTORY on every name but the last makes a non-folder on the way fail, and O_NOFOLLOW
    // refuses any link.
    const int flags = O_PATH | O_NOFOLLOW | O_CLOEXEC | (last ? 0 : O_DIRECTORY);
    const int next = ::openat(folder, names[i].constData(), flags);
    // Each step closes the folder it opened, but never topFd, which belongs to the caller.
    if (folder != topFd) ::close(folder);
    if (next < 0) return -1;
    folder = next;
  }
  return folder;
}
}  // namespace

bool KeptSpecialBits::note(int itemFd, const QString& path, bool inside, const std::function<bool()>& stop) {
  // Each call starts from an empty list, so the latest note replaces any earlier one.
  noted_.clear();
  struct stat st;
  // When fstat fails, nothing is noted and the call still succeeds.
  if (::fstat(itemFd, &st) != 0) return true;  // the change itself will fail on it
  if (loses(st)) noted_.append({{}, identityOfStat(st), st.st_mode & kSpecial});
  if (!inside || !S_ISDIR(st.st_mode)) return true;
  QString topPrefix;
  TreeWalker walker(
      WalkOptions{},
      [&](const WalkEntry& e) {
        // The folder path of the first depth-one entry is cut from the start of every path,
        // leaving names relative to the top.
        if (e.depth == 1 && topPrefix.isEmpty()) topPrefix = *e.folderPath;
        if (e.isFolder()) return TreeWalker::Step::Enter;
        // Links have no such bits, and unreachable entries cannot be read, so both are skipped.
        if (e.isLink() || !e.reachable) return TreeWalker::Step::Next;
        struct stat cs;
        if (::fstatat(e.folderFd, e.name.data(), &cs, AT_SYMLINK_NOFOLLOW) == 0 && loses(cs))
          noted_.append(
              {encodeName(e.path().mid(topPrefix.size())).split('/'), identityOfStat(cs), cs.st_mode & kSpecial});
        return TreeWalker::Step::Next;
      },
      {}, stop);
  // note returns the walk's own answer.
  return walker.walkAt(itemFd, QByteArrayLiteral("."), path);
}

bool KeptSpecialBits::restore(int itemFd, QString* error) const {
  for (const Noted& n : noted_) {
    const int fd = openBelow(itemFd, n.names);
    if (fd < 0) continue;  // gone since
    struct stat st;
    bool ok = true;
    // Only an item that is not a link and still has the noted identity is changed; any other item
    // put under that name is left alone.
    if (::fstat(fd, &st) == 0 && !S_ISLNK(st.st_mode) && n.item.matches(st)) {
      // For example, noted bits 06000 on a current mode of 0100755 give a lost value of 06000, and
      // the new mode becomes 06755.
      const mode_t lost = n.bits & ~st.st_mode;
      // chmod through /proc reaches this very item (an O_PATH descriptor takes no fchmod).
      const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
      if (lost && ::chmod(proc.constData(), (st.st_mode & 07777) | lost) != 0) {
        posix::setError(error, errno, decodeName(n.names.join('/')));
        ok = false;
      }
    }
    ::close(fd);
    // The first failure stops the loop; items restored before it keep their restored bits.
    if (!ok) return false;
  }
  return true;
}

}  // namespace platform
