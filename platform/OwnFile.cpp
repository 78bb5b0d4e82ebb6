#include "platform/OwnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Fd.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PosixSupport.h"
#include "platform/RegularFile.h"
#include "platform/TestSteps.h"

namespace platform {

namespace {

// As the kernel's own limit on the links of one lookup.
constexpr int kMaxLinks = 40;

// "a/b/c" is the folder "a/b" and the name "c"; a bare name is in ".".
void split(const QByteArray& path, QByteArray* folder, QByteArray* name) {
  const qsizetype slash = path.lastIndexOf('/');
  *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
  *name = path.mid(slash + 1);
}

// A folder held for the *at calls only: entered, never listed, so a folder
// that may be entered and written but not read is still one we save in.
int openFolderAt(int at, const QByteArray& path) {
  return ::openat(at, path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The target of the link held open as `linkFd` (O_PATH, not followed), whose
// size is `size`: the very link that was looked at, not the name again.
int readHeldLink(int linkFd, qint64 size, QByteArray* target) {
  target->resize(qsizetype(size > 0 ? size : 4095) + 1);
  const ssize_t n = ::readlinkat(linkFd, "", target->data(), size_t(target->size()));
  if (n < 0) return errno;
  if (n == target->size()) return ESTALE;  // grown since it was looked at
  target->truncate(qsizetype(n));
  return 0;
}

// Where `path` leads through the running user's own links: the folder of the
// item at the end held (its path as the links give it in *folderPath), its
// name there and its status. 0 when an item of the user was found there
// (`st`), or when nothing stands at `path` itself (`*missing`); else the
// reason, as saveOwnFile gives it.
int findOwnItem(const QString& path, Fd* folder, QByteArray* folderPath, QByteArray* name, struct stat* st,
                bool* missing) {
  *missing = false;
  split(encodeName(withoutFinalSlash(path)), folderPath, name);
  *folder = Fd(openFolderAt(AT_FDCWD, *folderPath));
  if (!folder->ok()) return errno;
  const uid_t me = ::geteuid();
  for (int links = 0;; ++links) {
    if (name->isEmpty() || *name == "." || *name == "..") return EISDIR;
    // The item itself, held without opening it: a device is never opened.
    const Fd item(::openat(folder->get(), name->constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!item.ok() || ::fstat(item.get(), st) != 0) {
      if (errno != ENOENT) return errno;
      // A link's missing target is never created: the link may lead anywhere.
      if (links > 0) return ENOENT;
      *missing = true;
      return 0;
    }
    detail::atStep(detail::Step::OwnFileLooked, folder->get(), *name);
    if (st->st_uid != me) return EPERM;
    if (S_ISDIR(st->st_mode)) return EISDIR;
    if (S_ISREG(st->st_mode)) return 0;
    if (!S_ISLNK(st->st_mode)) return EINVAL;
    if (links == kMaxLinks) return ELOOP;
    QByteArray target;
    if (const int err = readHeldLink(item.get(), st->st_size, &target)) return err;
    QByteArray targetFolder;
    split(target, &targetFolder, name);
    // The folders on the way are followed as any lookup does; what counts is
    // the item at the end, looked at again in that folder.
    Fd next(openFolderAt(folder->get(), targetFolder));
    if (!next.ok()) return errno == ENOTDIR ? ENOENT : errno;
    *folder = std::move(next);
    if (targetFolder.startsWith('/')) *folderPath = targetFolder;
    else if (targetFolder != ".") *folderPath += (folderPath->endsWith('/') ? "" : "/") + targetFolder;
  }
}

RegularFileRead readFailure(int err) {
  RegularFileRead r;
  posix::setError(&r.error, err);
  r.errorCode = err;
  return r;
}

}  // namespace

int saveOwnFile(const QString& path, const QByteArray& content, QStringList* left) {
  if (left) left->clear();
  Fd folder;
  QByteArray folderPath, name;
  struct stat st {};
  bool missing = false;
  if (const int err = findOwnItem(path, &folder, &folderPath, &name, &st, &missing)) return err;
  if (missing) return createRegularFileAt(folder.get(), name, content, 0666);
  // What killed saves left goes first: one may be a second name of the file,
  // and its removal changes the state the rewrite checks. Then the file is
  // looked at again, and must be the one found.
  const QStringList killedLeft = removeAbandonedRewritesAt(folder.get(), decodeName(folderPath));
  if (left) *left = killedLeft;
  struct stat now;
  if (::fstatat(folder.get(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!sameItemAndKind(now, st)) return ESTALE;
  QByteArray leftName;
  const int err = rewriteRegularFileAt(folder.get(), name, fileStateOf(now), content, &leftName);
  if (left && !leftName.isEmpty()) left->append(joinPath(decodeName(folderPath), decodeName(leftName)));
  return err;
}

RegularFileRead readOwnFile(const QString& path, qint64 maxBytes, RegularFileHead head) {
  Fd folder;
  QByteArray folderPath, name;
  struct stat st {};
  bool missing = false;
  if (const int err = findOwnItem(path, &folder, &folderPath, &name, &st, &missing)) return readFailure(err);
  if (missing) return readFailure(ENOENT);
  // Opened without blocking and without following a link, then checked:
  // only the regular file looked at is read.
  RegularFileRead r = readRegularFileAt(folder.get(), name, maxBytes, RegularFileLinks::NoFollow, head);
  // Another file put in its place after the look is not the one looked at.
  if (r.state.item.known() && !r.state.item.matches(st)) return readFailure(ESTALE);
  return r;
}

}  // namespace platform
