#pragma once
// The children of a folder, taken as they stand: hidden entries and broken
// links included, links never followed (a link to a folder is a link, not a
// folder). A folder that cannot be read is a failure, never an empty list.

#include <QList>
#include <QString>

namespace platform {

struct ChildEntry {
  QString name;
  bool isFolder = false;  // a real folder (not a link to one)
  bool isLink = false;
  bool isHidden = false;  // leading "." or listed in the folder's ".hidden"
};

struct Listing {
  bool ok = false;
  int error = 0;  // errno when !ok
  QList<ChildEntry> entries;  // sorted by name, "." and ".." left out
};

Listing listChildren(const QString& folder);
// The same for a folder already open: takes `folderFd` and closes it; its
// ".hidden" is read through it too.
Listing listChildrenAt(int folderFd);

}  // namespace platform
