/*
 * Builds, writes and parses claim records: RecordedClaim writes the name at begin, appends the
 * stat line at made, and removes the record file on destruction unless keep() cleared its name.
 */
#include "platform/ClaimRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/PosixSupport.h"
#include "platform/TemporaryNames.h"

namespace platform {

// The record: the name claimed and a NUL; once made, one line of numbers:
// "<device> <inode> <mode> <ctime seconds> <ctime nanoseconds>\n".
QByteArray claimRecordName(const QByteArray& name) { return name + '\0'; }

QByteArray claimRecordLine(const struct stat& claim) {
  char line[128];
  // Example: device 2049, inode 17, mode 040700, ctime 12 s 5 ns gives "2049 17 40700 12 5\n"; the
  // mode is octal, read back with %llo.
  const int n = std::snprintf(line, sizeof line, "%llu %llu %llo %lld %lld\n", (unsigned long long)claim.st_dev,
                              (unsigned long long)claim.st_ino, (unsigned long long)claim.st_mode,
                              (long long)claim.st_ctim.tv_sec, (long long)claim.st_ctim.tv_nsec);
  return QByteArray(line, n);
}

std::optional<ClaimRecord> parseClaimRecord(const QByteArray& bytes) {
  const qsizetype end = bytes.indexOf('\0');
  // No NUL, or an empty name before it: not a record.
  if (end <= 0) return {};
  ClaimRecord r;
  r.name = bytes.left(end);
  if (r.name.contains('/') || r.name == "." || r.name == "..") return {};
  const QByteArray rest = bytes.mid(end + 1);
  // Only the name: written before the claim was made, so made stays false.
  if (rest.isEmpty()) return r;
  unsigned long long dev = 0, ino = 0, mode = 0;
  long long sec = 0, nsec = 0;
  int used = 0;
  // In sscanf "\n" also matches no whitespace, hence the endsWith test; %n with used equal to the
  // size refuses trailing bytes and any embedded NUL.
  if (!rest.endsWith('\n') ||
      std::sscanf(rest.constData(), "%llu %llu %llo %lld %lld\n%n", &dev, &ino, &mode, &sec, &nsec, &used) != 5 ||
      used != rest.size())
    return {};
  r.made = true;
  r.claim.st_dev = dev_t(dev);
  r.claim.st_ino = ino_t(ino);
  r.claim.st_mode = mode_t(mode);
  r.claim.st_ctim.tv_sec = time_t(sec);
  r.claim.st_ctim.tv_nsec = long(nsec);
  return r;
}

int RecordedClaim::begin(int dir, const QByteArray& name) {
  const int fd = createTemporaryFileAt(dir, kClaimKind, 0600, &record_);
  // createTemporaryFileAt reports failure as a negative errno.
  if (fd < 0) return -fd;
  fd_.reset(fd);
  dir_ = dir;
  // The name goes in before the claim exists, so a kill after this leaves a record of a claim not
  // yet made.
  return posix::writeAll(fd_.get(), claimRecordName(name));
}

int RecordedClaim::made(const struct stat& claim) {
  if (const int err = posix::writeAll(fd_.get(), claimRecordLine(claim))) return err;
  // Closed now: a close is where a network file system says the write failed.
  return fd_.close();
}

RecordedClaim::~RecordedClaim() {
  fd_.reset();
  // Empty once keep() has run, and the record stays on disk.
  if (!record_.isEmpty()) ::unlinkat(dir_, record_.constData(), 0);
}

}  // namespace platform
