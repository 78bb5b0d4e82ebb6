#include "util/RecursiveDelete.h"

#include <QDir>

#include "platform/ItemInfo.h"
#include "platform/PathText.h"
#include "platform/SafeTree.h"
#include "util/FnctsFlags.h"
#include "util/Occupation.h"

namespace Fncts {
namespace {
struct Erreur {};

bool removeLevel(const QString& item, bool stoppable, const DeleteOps& ops) {
  bool failed = false;
  if (platform::isFolder(item, false)) {
    const platform::Listing listing = ops.list(item);
    if (!listing.ok) throw Erreur{};
    QStringList files, folders;
    for (const platform::ChildEntry& e : listing.entries)
      (e.isFolder ? folders : files).append(QDir(item).filePath(e.name));
    for (const QString& f : std::as_const(files)) {
      if (!ops.remove(f)) throw Erreur{};
      if (!failed && ops.exists(f)) failed = true;
    }
    for (const QString& d : std::as_const(folders)) {
      if (failed) break;
      failed = RemoveFileOrFolderAvec(d, stoppable, ops);
    }
  }
  if (failed) {
    ops.remove(item);  // a folder that is not empty stays where it is
    return true;
  }
  if (!ops.remove(item)) throw Erreur{};
  return ops.exists(item);
}
}  // namespace

DeleteOps OperationsSuppressionSysteme(const QString& top) {
  const auto tree = std::make_shared<platform::SafeTree>(top);
  return {[tree](const QString& f) { return tree->list(f); },
          [tree](const QString& p) { return tree->remove(p); },
          [tree](const QString& p) { return tree->exists(p); }};
}

bool RemoveFileOrFolderAvec(const QString& item, bool stoppable, const DeleteOps& ops) {
  if (stoppable && ArretUrg.load()) return true;
  // A final "/" would make the tests follow a link: the item is the name itself.
  const QString path = platform::withoutFinalSlash(item);
  // Nothing, the root, and a last name "." or ".." (which names another
  // folder than it seems to) are refused, untouched.
  const QString last = platform::itemName(path);
  if (path.isEmpty() || path == QLatin1String("/") || last == QLatin1String(".") ||
      last == QLatin1String(".."))
    return true;
  if (!ops.exists(path)) return false;
  try {
    return removeLevel(path, stoppable, ops);
  } catch (const Erreur&) {
    if (stoppable) Occupation::instance().arreterTravail();
    return true;
  }
}

bool RemoveFileOrFolder(const QString& item, bool stoppable) {
  return RemoveFileOrFolderAvec(item, stoppable, OperationsSuppressionSysteme(item));
}

}  // namespace Fncts
