#pragma once
// The set-user-ID and set-group-ID bits that a change of owner or group takes
// away: the kernel clears them when chown reaches anything but a folder, even
// for the owner it already has. They are noted before the change and set back
// after it, item by item, so that a new owner keeps the special bits as the
// permission clauses keep them.
//
// Items are reached only through descriptors, from the held item down, never
// through a link; an item set back must still be the one noted (same device
// and inode).

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <sys/types.h>

#include "platform/ItemIdentity.h"

namespace platform {

class KeptSpecialBits {
 public:
  // Notes the special bits of the item open as `itemFd` and, with `inside`
  // (a folder), of every item below it. `path` names the item. False when a
  // stop request (`stop`) ended the note early; folders that cannot be read
  // are left out (the change itself reports them).
  bool note(int itemFd, const QString& path, bool inside, const std::function<bool()>& stop = {});
  // Sets back on each noted item the bits it has lost since. An item gone or
  // replaced meanwhile is left alone. False with the first refusal, in *error.
  bool restore(int itemFd, QString* error = nullptr) const;

  bool isEmpty() const { return noted_.isEmpty(); }

 private:
  struct Noted {
    QList<QByteArray> names;  // the way down from the held item; empty for the item itself
    ItemIdentity item;
    mode_t bits = 0;          // the set-user-ID and set-group-ID bits it had
  };
  QList<Noted> noted_;
};

}  // namespace platform
