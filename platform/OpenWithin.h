#pragma once
// Opening from a folder's descriptor without leaving the place the caller
// stands in: never through a symbolic link, never into another mounted file
// system (bind mounts of the same file system included, which share st_dev).
// Internal to platform/. `flags` are open(2) flags without O_PATH or O_CREAT.

namespace platform {

// The item `name` (one name) of the open folder `folderFd`. -1 with errno on
// failure: EXDEV for a mount point, ELOOP for a link.
int openOnSameMount(int folderFd, const char* name, int flags);

// The item at `rel` ("a/b/c") below the open folder `topFd`, on its mount.
int openBelow(int topFd, const char* rel, int flags);

// Whether the item `name` of the open folder is on the folder's own mount
// (false too when that cannot be told).
bool onSameMount(int folderFd, const char* name);

namespace detail {
// Tests: take the way used where openat2 is missing (each step's mount id
// compared with statx) instead of openat2.
void setWithoutOpenat2(bool without);
}  // namespace detail

}  // namespace platform
