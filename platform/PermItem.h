#pragma once
// Owner, group and permission bits of the item that the batch-permissions
// commands will change, and its identity (device and inode), which every
// later step checks (see HeldItem.h). A symbolic link is never that item: it
// is replaced by its target, and a broken link (missing target or loop) is
// refused. Paths and account names are in the form of NameCodec: a name that
// is not UTF-8 keeps its bytes.

#include <QString>
#include <sys/types.h>

#include "platform/ItemIdentity.h"

namespace platform {

struct PermItem {
  bool ok = false;          // the item (or the link's target) exists and was read
  bool brokenLink = false;  // the path is a link that leads nowhere
  QString path;             // the item itself, or the link's target (canonical); no final "/"
  bool isFolder = false;
  QString owner;            // account name, or the number as text when the database has none
  QString group;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;          // permission bits, special bits included (07777)
  ItemIdentity identity;    // the item's identity, as read with the rest
  ItemLook look;            // what could be seen of it then (ItemLook.h)
  QString error;            // why ok is false
};

PermItem readPermItem(const QString& path);

// Names of an account and a group (the number as text when the database has none).
QString userName(uid_t uid);
QString groupName(gid_t gid);

}  // namespace platform
