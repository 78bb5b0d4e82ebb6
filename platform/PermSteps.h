#pragma once
// The three steps of the batch-permissions run that have no Linux command of
// their own, done here on one item at a time. A tree walk calls them for each
// item it meets (`applyPermStepAt` with the descriptor of the folder holding
// the item and its name there); a single item is reached by its path.
//
// No step ever follows a symbolic link: a link met is left untouched (links
// carry no owner-write bit the program uses, no user attributes and no access
// lists). Each step fails like a command: false, with a text naming the item
// and the system's reason.

#include <QByteArray>
#include <QString>

namespace platform {

enum class PermStep {
  // The program's own unlock: the owner-write bit of a regular file is set;
  // folders and links are left as they are.
  Unlock,
  // Every extended attribute of the item that this user may remove goes.
  // Attributes of the system namespace stay: the access lists are the
  // ClearAccessLists step's, and the others cannot be removed.
  ClearXattrs,
  // The POSIX access lists go, as "setfacl -b" does: the owning group keeps
  // the rights it really had (its entry within the mask), never the wider
  // mask, and a folder's default list is removed.
  ClearAccessLists,
};

// One item named `name` inside the folder open as `dirFd` (the name is never
// followed). An empty name: the item open as `dirFd` itself (a held item,
// see HeldItem.h).
bool applyPermStepAt(PermStep step, int dirFd, const QByteArray& name, QString* error = nullptr);

}  // namespace platform
