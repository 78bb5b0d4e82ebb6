#pragma once
// Which mounted file system an open item lies on, for the deletes that must
// stay on one (as `rm --one-file-system`). A bind mount of a folder of the
// same file system keeps its device number: the mount id is compared where
// the kernel gives it (statx, STATX_MNT_ID), the device where it does not.

#include <cstdint>

#include "platform/ItemIdentity.h"

namespace platform {

struct MountMark {
  std::uint64_t mountId = 0;
  bool hasMountId = false;
  ItemIdentity item;

  // Both on the same mount: the same mount id, or, without one, the same device.
  bool sameMount(const MountMark& other) const;
  // The same item on the same mount.
  bool sameItem(const MountMark& other) const;
};

// The mark of an open item (an O_PATH descriptor will do); false with errno set.
bool mountMarkOf(int fd, MountMark& mark);
// The mark of the item `name` of the open folder `dirFd`, never through a
// final link; false with errno set.
bool mountMarkAt(int dirFd, const char* name, MountMark& mark);

}  // namespace platform
