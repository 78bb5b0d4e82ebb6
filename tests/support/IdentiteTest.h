#pragma once
// Identities a test makes up (a struct stat filled by hand), for the rules
// that only compare them: ItemIdentity has no other way in.

#include <sys/stat.h>

#include "platform/ItemIdentity.h"

namespace TestSupport {

inline platform::ItemIdentity identiteFictive(quint64 device, quint64 inode) {
  struct stat st {};
  st.st_dev = dev_t(device);
  st.st_ino = ino_t(inode);
  return platform::ItemIdentity::of(st);
}

}  // namespace TestSupport
