#include "platform/TreeWalker.h"

#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/ItemFlags.h"
#include "platform/MountMark.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/TemporaryNames.h"

namespace platform {

namespace {
QString decodeView(std::string_view n) {
  // Names are mostly plain ASCII: those need no byte-by-byte decoding.
  if (std::all_of(n.begin(), n.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(n.data(), qsizetype(n.size()));
  return decodeName(QByteArray(n.data(), qsizetype(n.size())));
}

EntryKind kindOfMode(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFDIR: return EntryKind::Folder;
    case S_IFLNK: return EntryKind::Link;
    case S_IFREG: return EntryKind::File;
    default: return EntryKind::Other;
  }
}

EntryKind kindOfEntry(unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryKind::Folder;
    case DT_LNK: return EntryKind::Link;
    case DT_REG: return EntryKind::File;
    case DT_UNKNOWN: return EntryKind::Unknown;
    default: return EntryKind::Other;
  }
}
}  // namespace

QString WalkEntry::nameText() const { return decodeView(name); }

bool WalkEntry::lookAt(struct stat& st) const {
  return ::fstatat(folderFd, name.data(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

QString WalkEntry::path() const {
  if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    QString p;
    p.reserve(folderPath->size() + qsizetype(name.size()));
    p += *folderPath;
    p += QLatin1StringView(name.data(), qsizetype(name.size()));
    return p;
  }
  return *folderPath + decodeView(name);
}

// One folder being walked: its children, read once, and where the walk is.
struct TreeWalker::Frame {
  int fd = -1;                   // -1 while closed (deep in a deep tree)
  std::string nameInParent;      // how to open it again from the frame below...
  QString byPath;                // ...or from its path (the top, a link's target)
  QString prefix;                // the folder's path followed by "/"
  std::string names;             // the children's names, each followed by a NUL
  struct Child {
    size_t start = 0, size = 0;  // bytes [start, start + size) of names
    EntryKind kind = EntryKind::Unknown;
    bool hidden = false;
  };
  std::vector<Child> children;
  size_t next = 0;
  // childrenFirst: the folders to enter once every child was visited (a
  // child, or a path given to enterFolder), in the order met.
  struct Later {
    size_t child = 0;
    QString path;  // empty: the child
  };
  std::vector<Later> later;
  size_t nextLater = 0;
  bool childrenDone = false;     // folderDone was called
  int depth = 0;                 // 0 for the top
  bool searchable = true;
  MountMark mark;                // its identity, and its mount

  std::string_view name(const Child& c) const { return {names.data() + c.start, c.size}; }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

struct TreeWalker::State {
  std::vector<Frame> stack;
  MountMark start;  // oneFileSystem: the mount the walk stays on
  bool started = false;
  ItemIdentity top;  // walkAt: the folder the top must be, when known
  QString pending;  // a folder to enter after the current visit (enterFolder)
  bool hasPending = false;
  ~State() {
    for (Frame& f : stack) f.close();
  }
};

namespace {
// Descriptors kept open for the deepest folders of the path; the folders
// above them are opened again, one name at a time, when the walk comes back
// to them. Deep trees never run out of descriptors.
constexpr size_t kOuverts = 64;

int openFolder(int parentFd, const char* name) {
  // The last name is never followed: a folder swapped for a link is not entered.
  return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}
}  // namespace

TreeWalker::TreeWalker(WalkOptions options, Visit visit, Failure failure, StopTest stop)
    : options_(options), visit_(std::move(visit)), failure_(std::move(failure)), stop_(std::move(stop)) {}

void TreeWalker::enterFolder(const QString& path) {
  if (!state_) return;
  state_->pending = path;
  state_->hasPending = true;
}

bool TreeWalker::open(int parentFd, const char* name, const QString& path, int depth, bool top) {
  const int fd = openFolder(parentFd, name);
  if (fd < 0) {
    // A child gone since it was listed: nothing to report.
    if ((top || errno != ENOENT) && failure_) failure_(path, errno);
    return false;
  }
  MountMark mark;
  if (!mountMarkOf(fd, mark)) {
    const int e = errno;
    ::close(fd);
    if (failure_) failure_(path, e);
    return false;
  }
  // The top opened is not the folder the caller checked: another was put there.
  const ItemIdentity& expected = state_->top;
  if (top && expected.known() && !expected.matches(mark.item)) {
    ::close(fd);
    if (failure_) failure_(path, ESTALE);
    return false;
  }
  if (options_.oneFileSystem) {
    if (!state_->started) {
      state_->start = mark;
      state_->started = true;
    } else if (!mark.sameMount(state_->start)) {
      // A mount point: another file system, or another view of this one.
      ::close(fd);
      if (failure_) failure_(path, EXDEV);
      return false;
    }
  }
  // A folder already on the path (a link's target, a bind mount) is not walked twice.
  for (const Frame& f : state_->stack)
    if (f.mark.item.matches(mark.item)) {
      ::close(fd);
      return false;
    }
  // The entries are read through a second descriptor, closed with the listing.
  const int lecture = ::dup(fd);
  DIR* dir = lecture >= 0 ? ::fdopendir(lecture) : nullptr;
  if (!dir) {
    const int e = errno;
    if (lecture >= 0) ::close(lecture);
    ::close(fd);
    if (failure_) failure_(path, e);
    return false;
  }
  Frame f;
  f.fd = fd;
  f.prefix = joinPath(path, QString());
  f.depth = depth;
  f.mark = mark;
  for (;;) {
    errno = 0;
    const struct dirent* de = ::readdir(dir);
    if (!de) {
      if (errno != 0) {
        const int e = errno;
        ::closedir(dir);
        ::close(fd);
        if (failure_) failure_(path, e);
        return false;
      }
      break;
    }
    const char* n = de->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    Frame::Child c;
    c.start = f.names.size();
    c.size = std::strlen(n);
    c.kind = kindOfEntry(de->d_type);
    f.names.append(n, c.size + 1);  // with its NUL, for the calls that take the name
    f.children.push_back(c);
  }
  ::closedir(dir);
  // A folder that can be listed but not searched gives names whose items cannot be reached.
  f.searchable = ::faccessat(fd, ".", X_OK, AT_EACCESS) == 0;
  QSet<QString> listed;
  if (options_.hiddenMarks) listed = hiddenNamesAt(fd);
  size_t kept = 0;
  for (Frame::Child& c : f.children) {
    const std::string_view n = f.name(c);
    if (c.kind == EntryKind::Unknown && f.searchable) {
      // The file system does not say what the entry is: ask.
      struct stat cs;
      if (::fstatat(fd, n.data(), &cs, AT_SYMLINK_NOFOLLOW) == 0) c.kind = kindOfMode(cs.st_mode);
      else if (errno == ENOENT) continue;  // gone meanwhile
    }
    if (options_.hiddenMarks) c.hidden = n.front() == '.' || (!listed.isEmpty() && listed.contains(decodeView(n)));
    f.children[kept++] = c;
  }
  f.children.resize(kept);
  if (options_.sorted)
    std::sort(f.children.begin(), f.children.end(),
              [&f](const Frame::Child& x, const Frame::Child& y) { return f.name(x) < f.name(y); });
  if (parentFd == AT_FDCWD) f.byPath = path;
  else f.nameInParent = name;
  std::vector<Frame>& stack = state_->stack;
  stack.push_back(std::move(f));
  // Deep in the tree: the folder that leaves the window of open ones is closed
  // (the top stays open: every folder can be reached again from it).
  if (stack.size() > kOuverts + 1) stack[stack.size() - 1 - kOuverts].close();
  return true;
}

bool TreeWalker::reopen(size_t i) {
  std::vector<Frame>& stack = state_->stack;
  // The nearest folder below that is open, or one with a path of its own.
  size_t j = i;
  while (stack[j].fd < 0 && stack[j].byPath.isEmpty()) --j;
  const bool ouverte = stack[j].fd >= 0;
  for (size_t k = j; k <= i; ++k) {
    Frame& f = stack[k];
    if (f.fd < 0) {
      f.fd = k == j ? openFolder(AT_FDCWD, encodeName(f.byPath).constData())
                    : openFolder(stack[k - 1].fd, f.nameInParent.c_str());
      // The same folder (on the same mount, for a walk that stays on one).
      MountMark mark;
      if (f.fd >= 0 && !(mountMarkOf(f.fd, mark) &&
                         (options_.oneFileSystem ? mark.sameItem(f.mark)
                                                 : mark.item.matches(f.mark.item))))
        f.close();
      if (f.fd < 0) return false;
    }
    // Only the last ones stay open (and the one found open).
    if (k > j && (k - 1 > j || !ouverte) && k + kOuverts <= i) stack[k - 1].close();
  }
  return true;
}

bool TreeWalker::walk(const QString& top) {
  State state;
  state_ = &state;
  const QString topPath = withoutFinalSlash(top);
  open(AT_FDCWD, encodeName(topPath).constData(), topPath, 0, true);
  const bool complete = run(-1);
  state_ = nullptr;
  return complete;
}

bool TreeWalker::walkAt(int parentFd, const QByteArray& name, const QString& path, const ItemIdentity& expected) {
  State state;
  state_ = &state;
  state.top = expected;
  // The top itself must be on its parent's file system.
  if (options_.oneFileSystem) state.started = mountMarkOf(parentFd, state.start);
  if (options_.oneFileSystem && !state.started) {
    if (failure_) failure_(withoutFinalSlash(path), errno);
  } else {
    open(parentFd, name.constData(), withoutFinalSlash(path), 0, true);
  }
  const bool complete = run(parentFd);
  state_ = nullptr;
  return complete;
}

bool TreeWalker::run(int topParentFd) {
  State& state = *state_;
  std::vector<Frame>& stack = state.stack;
  while (!stack.empty()) {
    if (stop_ && stop_()) return false;
    Frame& f = stack.back();
    const bool visiting = f.next < f.children.size();
    const bool done = !visiting && (f.childrenDone || !folderDone_);
    if (done && f.nextLater >= f.later.size() && !folderLeft_) {
      f.close();
      stack.pop_back();
      continue;
    }
    if (f.fd < 0 && !reopen(stack.size() - 1)) {
      // Replaced or gone since it was listed: the rest of it cannot be reached.
      if (failure_) failure_(withoutFinalSlash(f.prefix), ENOENT);
      stack.back().close();
      stack.pop_back();
      continue;
    }
    if (visiting) {
      const size_t index = f.next++;
      const Frame::Child c = f.children[index];
      WalkEntry e;
      e.name = f.name(c);
      e.folderFd = f.fd;
      e.depth = f.depth + 1;
      e.kind = c.kind;
      e.reachable = f.searchable;
      e.hidden = c.hidden;
      e.folderPath = &f.prefix;
      e.folder = f.mark.item;
      e.siblings = f.names;
      if (options_.skipTemporaries && isTemporaryName(QByteArrayView(e.name.data(), qsizetype(e.name.size())))) {
        if (temporary_) temporary_(e);
        continue;
      }
      state.hasPending = false;
      const Step step = visit_(e);
      if (step == Step::Stop) return false;
      if (e.depth > options_.maxDepth) continue;
      const bool enter = step == Step::Enter && c.kind == EntryKind::Folder && f.searchable;
      if (options_.childrenFirst) {
        if (enter) f.later.push_back({index, {}});
        if (state.hasPending) f.later.push_back({0, std::move(state.pending)});
        continue;
      }
      // The frame may move once another is pushed: take what is needed first.
      if (enter) open(f.fd, e.name.data(), f.prefix + decodeView(e.name), e.depth, false);
      if (state.hasPending) open(AT_FDCWD, encodeName(state.pending).constData(), state.pending, e.depth, false);
      continue;
    }
    if (!f.childrenDone) {
      f.childrenDone = true;
      if (folderDone_ && folderDone_(WalkFolder{f.fd, -1, {}, &f.prefix, f.depth}) == Step::Stop) return false;
      continue;
    }
    if (f.nextLater < f.later.size()) {
      const Frame::Later l = std::move(f.later[f.nextLater++]);
      const int depth = f.depth + 1;
      if (l.path.isEmpty()) {
        const std::string_view n = f.name(f.children[l.child]);
        open(f.fd, n.data(), f.prefix + decodeView(n), depth, false);
      } else {
        open(AT_FDCWD, encodeName(l.path).constData(), l.path, depth, false);
      }
      continue;
    }
    if (leave(topParentFd) == Step::Stop) return false;
  }
  return true;
}

TreeWalker::Step TreeWalker::leave(int topParentFd) {
  std::vector<Frame>& stack = state_->stack;
  const size_t i = stack.size() - 1;
  Step step = Step::Next;
  if (folderLeft_) {
    // Its parent: the frame below, or the descriptor walkAt was given. A
    // folder reached by its path (a top, a link's target) has none here.
    int parentFd = -1;
    if (stack[i].byPath.isEmpty()) {
      if (i == 0) parentFd = topParentFd;
      else if (stack[i - 1].fd >= 0 || reopen(i - 1)) parentFd = stack[i - 1].fd;
    }
    const Frame& f = stack[i];
    const std::string_view name = parentFd >= 0 ? std::string_view(f.nameInParent) : std::string_view();
    step = folderLeft_(WalkFolder{f.fd, parentFd, name, &f.prefix, f.depth});
  }
  stack.back().close();
  stack.pop_back();
  return step;
}

}  // namespace platform
