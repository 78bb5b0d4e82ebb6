#pragma once
// An item of a folder kept open, held by a descriptor on that very item
// (O_PATH, the name never followed: a link is held itself, a FIFO or device
// is never opened), with what was read of it through the descriptor. The
// steps that change the item through it (its date, its lock) reach that item
// whatever its name holds meanwhile, so the one check of what was opened
// serves them all. A pass holds each row's item so from its first read on.

#include <QByteArray>
#include <ctime>
#include <vector>

#include "platform/QuickStat.h"

namespace platform {

class HeldEntry {
 public:
  HeldEntry() = default;
  // The item `name` of the folder (a descriptor from openFolderForLookups),
  // opened and read now; not held (and read as nothing) when it cannot be.
  HeldEntry(int folderFd, const QByteArray& name);
  ~HeldEntry();
  HeldEntry(const HeldEntry&) = delete;
  HeldEntry& operator=(const HeldEntry&) = delete;
  HeldEntry(HeldEntry&& other) noexcept;
  HeldEntry& operator=(HeldEntry&& other) noexcept;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // The name it was opened under, or was given since (for the test seams).
  const QByteArray& name() const { return name_; }
  void setName(const QByteArray& name) { name_ = name; }
  // What it was when opened.
  const QuickStat& opened() const { return opened_; }
  // Its access time then (zero when not held): a date step gives it back
  // as it was, since some file systems set no date unless given both.
  const timespec& openedAccess() const { return openedAccess_; }
  // What it is now, read through the descriptor (nothing when not held).
  QuickStat readNow() const;

  // Lets go of many items at once: one call closes each run of consecutive
  // descriptors (a pass holds an item per row, and a close per row cost it
  // much of its time). `items` is left empty.
  static void releaseAll(std::vector<HeldEntry>& items);

 private:
  int fd_ = -1;
  QByteArray name_;
  QuickStat opened_;
  timespec openedAccess_{};
};

}  // namespace platform
