#pragma once
// The walk of a folder tree, shared by the drop of the main list and the
// tool windows (cleaner, alias keeper, permissions).
//
//  - Descriptor-relative: each folder is opened from its parent's descriptor
//    (openat), so paths longer than PATH_MAX are walked like any other, and a
//    folder swapped for a link meanwhile is never entered.
//  - Never follows a link: a link is reported as a link (broken or not); a
//    caller that wants a link's target entered says so (enterFolder).
//  - Every entry is listed: hidden ones and broken links included (the
//    program's own temporaries too, unless skipTemporaries).
//  - A folder that cannot be opened or read is a failure of that folder
//    (reported, its contents skipped), never an empty folder.
//  - Depth limit, stop test before every entry, and no folder entered twice
//    on one path: a folder whose (device, inode) is already among the
//    folders above it is not entered.
//  - Read walks cross mount points; a delete's walk stays on one file
//    system (WalkOptions::oneFileSystem).
//  - No recursion: an explicit stack, one frame per level being walked.
//    Memory grows with the depth (and the size of the folders on the path),
//    never with the size of the tree; only the deepest folders keep their
//    descriptor open, so a very deep tree never runs out of them.
//
// Per entry it costs the directory entry itself: no lstat (unless the file
// system does not give the entry's type), no path text (unless the visitor
// asks for it). The visitor decides, for each folder, whether it is entered.
// Two hooks see each folder whole: once its children have all been visited
// (folderDone) and once everything below it has been walked (folderLeft, with
// its parent's descriptor: a post-order delete removes it there).

#include <QByteArray>
#include <QString>
#include <climits>
#include <cstddef>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/ItemIdentity.h"

namespace platform {

// What an entry is, as its folder tells (no link followed).
enum class EntryKind : unsigned char {
  Unknown,  // the file system did not say, and asking failed
  File,     // a regular file
  Folder,
  Link,     // a symbolic link, broken or not
  Other,    // a device, pipe or socket
};

// One child met by the walk; valid only during the visit.
struct WalkEntry {
  std::string_view name;      // the name's bytes (followed by a NUL in memory)
  int folderFd = -1;          // the folder being listed, for calls relative to it
  int depth = 0;              // 1 for the children of the top
  EntryKind kind = EntryKind::Unknown;
  bool reachable = true;      // false: its folder can be listed but not searched
  bool hidden = false;        // with WalkOptions::hiddenMarks: "." first or listed in ".hidden"
  const QString* folderPath = nullptr;  // the folder's path, followed by "/"
  ItemIdentity folder;                  // the folder being listed, as it was opened
  // Every name of the folder as it was listed, each followed by a NUL (the
  // names a caller may want whole, before it has met them one by one).
  std::string_view siblings;

  bool isFolder() const { return kind == EntryKind::Folder; }
  bool isLink() const { return kind == EntryKind::Link; }
  // The entry's path: the folder's path and the decoded name (built on demand).
  QString path() const;
  // The name as text (names that are not UTF-8 keep their bytes, see NameCodec.h).
  QString nameText() const;
  // The item under the name now, looked at through the folder's descriptor
  // (never through a link): what a later act on the entry must find again.
  // False with errno when it cannot be read.
  bool lookAt(struct stat& st) const;
};

// A folder of the walk, for the hooks; valid only during the call.
struct WalkFolder {
  int fd = -1;                          // the folder, open
  int parentFd = -1;                    // folderLeft: its parent, open (-1 for a top walked by path)
  std::string_view name;                // folderLeft: its name in that parent (empty for a top walked by path)
  const QString* path = nullptr;        // the folder's path, followed by "/"
  int depth = 0;                        // 0 for the top
};

struct WalkOptions {
  // Folders at this depth are still listed but not entered (0: only the
  // top's children are listed).
  int maxDepth = INT_MAX;
  // Children in the byte order of their names (else in directory order).
  bool sorted = false;
  // Fill WalkEntry::hidden (reads each folder's ".hidden").
  bool hiddenMarks = false;
  // Every child of a folder is visited before any of its subfolders is
  // entered: the folders asked for (Step::Enter, enterFolder) are entered
  // after the folder's last child, in the order met (else at once).
  bool childrenFirst = false;
  // Never enter another mounted file system than the one the walk starts on
  // (walkAt: the parent's; walk: the top's), a bind mount of the same file
  // system included: such a folder is a failure (EXDEV), nothing below it is
  // listed. For the deletes: a mount point inside is never emptied.
  bool oneFileSystem = false;
  // The program's own temporary items (TemporaryNames.h) are not visited:
  // they are never the user's. The temporary hook sees them instead.
  bool skipTemporaries = false;
};

class TreeWalker {
 public:
  enum class Step {
    Next,   // go on with the next entry (a folder is not entered)
    Enter,  // a folder: enter it, depth and cycles allowing (else as Next)
    Stop,   // end the walk here
  };
  using Visit = std::function<Step(const WalkEntry&)>;
  // A folder that could not be opened or read: its path and errno.
  using Failure = std::function<void(const QString& folder, int error)>;
  using StopTest = std::function<bool()>;

  TreeWalker(WalkOptions options, Visit visit, Failure failure = {}, StopTest stop = {});

  // A folder seen whole; Step::Stop ends the walk (Next and Enter go on).
  using FolderHook = std::function<Step(const WalkFolder&)>;
  // After the folder's last child was visited (with childrenFirst: before
  // any of its subfolders is entered).
  void setFolderDone(FolderHook hook) { folderDone_ = std::move(hook); }
  // After everything below the folder was walked, the top included. Not
  // called for a folder the walk lost (replaced meanwhile) or left by a stop.
  void setFolderLeft(FolderHook hook) { folderLeft_ = std::move(hook); }
  // With skipTemporaries: each temporary item met, in place of the visit
  // (a tool removes the leftovers of its own killed runs there).
  using TemporaryHook = std::function<void(const WalkEntry&)>;
  void setTemporaryHook(TemporaryHook hook) { temporary_ = std::move(hook); }

  // Walks the folder `top` (a real folder: a link there is a failure).
  // False when the walk ended early: a stop, or Step::Stop.
  bool walk(const QString& top);
  // Walks the folder `name` of the open folder `parentFd` (never through a
  // link there); `path` is its path, for the entries and the failures.
  // `expected`, when known: the folder the caller checked; another folder
  // opened under that name (swapped in meanwhile) is a failure (ESTALE) and
  // nothing of it is visited.
  bool walkAt(int parentFd, const QByteArray& name, const QString& path, const ItemIdentity& expected = {});

  // During a visit: the folder at `path` (a link's target, say) is entered
  // next, as a child of the current folder, under the same depth and cycle
  // rules. A path that is not a folder is a failure.
  void enterFolder(const QString& path);

 private:
  struct Frame;
  struct State;
  bool open(int parentFd, const char* name, const QString& path, int depth, bool top);
  bool reopen(size_t frame);
  bool run(int topParentFd);
  Step leave(int topParentFd);

  WalkOptions options_;
  Visit visit_;
  Failure failure_;
  StopTest stop_;
  FolderHook folderDone_;
  FolderHook folderLeft_;
  TemporaryHook temporary_;
  State* state_ = nullptr;
};

}  // namespace platform
