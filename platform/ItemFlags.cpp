#include "platform/ItemFlags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <cerrno>
#include <unordered_map>

#include "platform/Fd.h"
#include "platform/HeldFolder.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "platform/PosixSupport.h"
#include "platform/RegularFile.h"
#include "platform/Seams.h"

namespace platform {

namespace {
const QByteArray kHiddenFile = QByteArrayLiteral(".hidden");
// A list beyond this is not one a file manager wrote: it is neither read nor
// edited (a link to /dev/zero, a huge file planted in a folder).
constexpr qint64 kHiddenMax = 32 * 1024 * 1024;

// Each line's name, a CR before its LF not counted.
template <class F>
void forEachLine(const QByteArray& content, F f) {
  qsizetype i = 0;
  const qsizetype n = content.size();
  while (i < n) {
    const qsizetype nl = content.indexOf('\n', i);
    const qsizetype end = nl < 0 ? n : nl;
    const qsizetype stop = nl < 0 ? n : nl + 1;
    const qsizetype nameEnd = end > i && content.at(end - 1) == '\r' ? end - 1 : end;
    f(QByteArrayView(content.constData() + i, nameEnd - i), i, stop);
    i = stop;
  }
}

QSet<QByteArray> hiddenLines(const QByteArray& content) {
  QSet<QByteArray> lines;
  forEachLine(content, [&lines](QByteArrayView name, qsizetype, qsizetype) {
    if (!name.isEmpty()) lines.insert(name.toByteArray());
  });
  return lines;
}

// The line end of the list's last ended line (CR LF or LF): new lines take it.
QByteArrayView lineEndOf(QByteArrayView content) {
  const qsizetype nl = content.lastIndexOf('\n');
  return nl > 0 && content.at(nl - 1) == '\r' ? QByteArrayView("\r\n") : QByteArrayView("\n");
}

// The list with the lines of `removed` taken out and `added` put at the end;
// every other line kept byte for byte, its line end included. New lines take
// the list's own line end (that of its last ended line, as read). A list
// whose last line has no end keeps none: a name goes after an end put before
// it. Taking out such a last line, with nothing added, takes that end too, so
// that hiding a name and showing it again gives the list back as it was.
QByteArray editedHiddenList(const QByteArray& content, const QList<QByteArray>& added,
                            const QSet<QByteArray>& removed) {
  QByteArray out;
  out.reserve(content.size() + added.size() * 32);
  bool lastWithoutEndRemoved = false;
  forEachLine(content, [&](QByteArrayView name, qsizetype start, qsizetype stop) {
    if (!removed.contains(name.toByteArray())) out.append(content.constData() + start, stop - start);
    else if (stop == content.size() && !content.endsWith('\n')) lastWithoutEndRemoved = true;
  });
  const QByteArrayView end = lineEndOf(content);
  if (added.isEmpty()) {
    if (!lastWithoutEndRemoved) return out;
    // Only an end that adding the name would have put there: that of the
    // lines before it, or the list's own after its first line.
    for (QByteArrayView put : {QByteArrayView("\r\n"), QByteArrayView("\n")}) {
      if (!out.endsWith(put)) continue;
      const QByteArrayView before = QByteArrayView(out).chopped(put.size());
      if (before.isEmpty() || before.endsWith('\n')) break;
      if ((before.contains('\n') ? lineEndOf(before) : end) == put) {
        out.chop(put.size());
        break;
      }
    }
    return out;
  }
  const bool withoutLastEnd = !content.isEmpty() && !content.endsWith('\n');
  for (const QByteArray& name : added) {
    if (!out.isEmpty() && !out.endsWith('\n')) out.append(end);
    out.append(name);
    if (!withoutLastEnd) out.append(end);
  }
  return out;
}

// The names listed in the folder's ".hidden", for display: a list that is
// missing, not a regular file or too large lists nothing.
// (`file`: ".hidden", or its path when folderFd is AT_FDCWD.)
QSet<QByteArray> displayedLines(int folderFd, const QByteArray& file = kHiddenFile) {
  const RegularFileRead r = readRegularFileAt(folderFd, file, kHiddenMax);
  return r.status == RegularFileRead::Status::Read ? hiddenLines(r.bytes) : QSet<QByteArray>();
}

QSet<QString> hiddenNamesOf(int folderFd, const QByteArray& file = kHiddenFile) {
  QSet<QString> names;
  for (const QByteArray& l : displayedLines(folderFd, file)) names.insert(decodeName(l));
  return names;
}

// ".hidden" of one folder, read to be edited.
class HiddenList {
 public:
  // `folderPath`: the folder's, for where leftovers stay.
  HiddenList(int folderFd, const QString& folderPath) : folderFd_(folderFd) {
    if (folderFd < 0) {
      error_ = EBADF;
      return;
    }
    // First what killed rewrites left: removing one that is a second name of
    // the list itself changes the list's state, which the rewrite checks.
    left_ = removeAbandonedRewritesAt(folderFd_, folderPath);
    // A link is never edited, nor read to be edited.
    read_ = readRegularFileAt(folderFd, kHiddenFile, kHiddenMax, RegularFileLinks::NoFollow);
    missing_ = read_.status == RegularFileRead::Status::Unreadable && read_.errorCode == ENOENT;
    if (read_.status != RegularFileRead::Status::Read && !missing_) error_ = read_.errorCode;
  }
  bool editable() const { return error_ == 0; }
  int error() const { return error_; }
  const QByteArray& content() const { return read_.bytes; }
  // Where killed runs' leftovers that could not be proven ours stay.
  const QStringList& left() const { return left_; }

  // The new list, in place of the one read (made when there was none);
  // 0 when written, else errno. `*left`: as rewriteRegularFileAt gives it.
  int write(const QByteArray& content, QByteArray* left) const {
    if (!editable()) return error_;
    if (missing_) return createRegularFileAt(folderFd_, kHiddenFile, content, 0666);
    return rewriteRegularFileAt(folderFd_, kHiddenFile, read_.state, content, left);
  }

 private:
  int folderFd_;
  RegularFileRead read_;
  QStringList left_;
  bool missing_ = false;
  int error_ = 0;
};

// A name that can be listed in ".hidden": one line, not the root.
bool listableName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String("/") && !name.contains('\n') && !name.contains('\r');
}
}  // namespace

QSet<QString> hiddenNamesIn(const QString& folder) {
  // By path: one look when there is no list, as in most folders.
  QByteArray file = encodeName(folder);
  if (!file.endsWith('/')) file += '/';
  return hiddenNamesOf(AT_FDCWD, file + kHiddenFile);
}

QSet<QString> hiddenNamesAt(int folderFd) { return hiddenNamesOf(folderFd); }

bool isHidden(const QString& path) {
  const QString name = itemName(path);
  if (name.startsWith('.')) return name != "/";
  if (name == "/") return false;
  return hiddenNamesIn(parentPath(path)).contains(name);
}

// Each item only while its folder and itself are those of its place.
QList<HiddenSwitch> switchHidden(const QStringList& paths, const QList<ItemPlace>& places, QStringList* left) {
  if (left) left->clear();
  QList<HiddenSwitch> out(paths.size());
  // Items by folder; an item given twice is switched once.
  QHash<QString, QList<qsizetype>> byFolder;
  QStringList folders;
  QHash<QByteArray, qsizetype> firstOf;
  QList<qsizetype> sameAs(paths.size(), -1);
  // Each folder identity met, numbered, for the groups' keys.
  std::unordered_map<ItemIdentity, qsizetype, ItemIdentity::Hash, ItemIdentity::Same> folderNo;
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QByteArray key = posix::itemPath(paths.at(i));
    const auto seen = firstOf.constFind(key);
    if (seen != firstOf.constEnd()) {
      sameAs[i] = *seen;
      continue;
    }
    firstOf.insert(key, i);
    // Rows of one folder path that were added from different folders are
    // different groups: each is held as its own.
    const ItemPlace& p = places.at(i);
    if (!p.known()) continue;  // nothing says what the row held: left alone
    const qsizetype no = folderNo.try_emplace(p.folder, qsizetype(folderNo.size())).first->second;
    const QString folder = parentPath(paths.at(i)) + QChar(0) + QString::number(no);
    auto& group = byFolder[folder];
    if (group.isEmpty()) folders.append(folder);
    group.append(i);
  }

  for (const QString& folder : std::as_const(folders)) {
    const QList<qsizetype>& items = byFolder.value(folder);
    // Every item looked up from its folder by name: one lookup, not a whole path each.
    HeldFolder held;
    held.open(parentPath(paths.at(items.first())), places.at(items.first()).folder);
    const QString folderPath = parentPath(paths.at(items.first()));
    const HiddenList list(held.fd(), folderPath);
    if (left) left->append(list.left());
    // A list that cannot be edited still tells which items are hidden now.
    const QSet<QByteArray> listed = list.editable() ? hiddenLines(list.content()) : displayedLines(held.fd());
    const auto exists = [&held, &places](const QByteArray& raw, qsizetype i) {
      struct stat st;
      if (!held.ok() || ::fstatat(held.fd(), raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
      return placeHoldsNow(places.at(i), held.identity(), identityOfStat(st), ItemLook::of(st), held.fd(),
                           ItemUse::Change);
    };
    QList<QByteArray> added;
    QSet<QByteArray> removed;
    for (qsizetype i : items) {
      HiddenSwitch& r = out[i];
      const QString name = itemName(paths.at(i));
      const QByteArray raw = encodeName(name);
      r.exists = exists(raw, i);
      r.hiddenNow = name.startsWith('.') || listed.contains(raw);
      r.wanted = !r.hiddenNow;
      // Left as it is: a name beginning with "." cannot be made visible, a
      // name holding a line end cannot be listed, and a list that cannot be
      // read is never written over; nor is another item under the name, or
      // one of a folder not the one of its place.
      if (!r.exists || !list.editable() || !listableName(name) || name.startsWith('.')) continue;
      if (r.wanted)
        added.append(raw);
      else
        removed.insert(raw);
    }
    if (added.isEmpty() && removed.isEmpty()) continue;
    QByteArray leftName;
    const int written = list.write(editedHiddenList(list.content(), added, removed), &leftName);
    if (left && !leftName.isEmpty()) left->append(joinPath(folderPath, decodeName(leftName)));
    if (written == 0) {
      // Every item read back from the list as it now stands.
      const QSet<QString> now = hiddenNamesOf(held.fd());
      for (qsizetype i : items) {
        HiddenSwitch& r = out[i];
        const QString name = itemName(paths.at(i));
        r.exists = exists(encodeName(name), i);
        r.hiddenNow = name.startsWith('.') || now.contains(name);
      }
    }
  }
  for (qsizetype i = 0; i < paths.size(); ++i)
    if (sameAs.at(i) >= 0) out[i] = out.at(sameAs.at(i));
  return out;
}

bool isLocked(const QString& path) {
  struct stat st;
  return posix::lstatPath(posix::itemPath(path), st) && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

namespace {
// Locks or unlocks the item an O_PATH descriptor `fd` stands for, read as `st`
// (`name`: its name, for the test seam).
bool lockThrough(int fd, const QByteArray& name, const struct stat& st, bool locked, QString* error) {
  if (!S_ISREG(st.st_mode)) {
    // Folders and links are never locked and never changed.
    if (!locked) return true;
    posix::setError(error, EPERM, "only files can be locked");
    return false;
  }
  mode_t mode = st.st_mode & 07777;
  mode = locked ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (mode == (st.st_mode & 07777)) return true;
  if (const Seams::FinalStepHook& hook = Seams::finalStepHook()) hook(name);
  // An O_PATH descriptor takes no fchmod: its /proc entry leads to the inode itself.
  const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
  if (::chmod(proc.constData(), mode) == 0) return true;
  posix::setError(error, errno);
  return false;
}
}  // namespace

bool setLockedAt(int folderFd, const QByteArray& name, const ItemIdentity& expected, bool locked, QString* error) {
  // The item is looked up once, never through a link, and its bits are
  // changed through that descriptor: a link swapped in for it meanwhile is
  // never followed.
  const Fd fd(::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
    posix::setError(error, errno);
    return false;
  }
  // Another item under that name now: not the one to change.
  if (expected.known() && !expected.matches(st)) {
    posix::setError(error, ESTALE);
    return false;
  }
  return lockThrough(fd.get(), name, st, locked, error);
}

bool setLockedOf(const HeldEntry& item, bool locked, QString* error) {
  struct stat st;
  if (!item.ok() || ::fstat(item.fd(), &st) != 0) {
    posix::setError(error, item.ok() ? errno : EBADF);
    return false;
  }
  return lockThrough(item.fd(), item.name(), st, locked, error);
}

bool extensionVisible(const QString&) { return true; }
bool setExtensionVisible(const QString&, bool visible) { return visible; }

QString typeCode(const QString&) { return {}; }
QString creatorCode(const QString&) { return {}; }
bool setTypeCode(const QString&, const QString& code) { return code.isEmpty(); }
bool setCreatorCode(const QString&, const QString& code) { return code.isEmpty(); }

}  // namespace platform
