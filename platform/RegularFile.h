#pragma once
// Reading a whole small file that something else may have put in our way:
// only a regular file is read (a link is followed to it, unless asked not
// to); a pipe, a device or a folder is refused without blocking, and nothing
// beyond a size limit is ever held in memory.
//
// Writing one in a folder already open: a new file is written unnamed
// (O_TMPFILE; where the file system cannot, under a temporary name of ours)
// and named only once whole; a rewrite takes the place of the very file that
// was read, keeping its mode, and never writes through a link. Where the
// file system lacks those calls, the ways of FsWays.h.

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QStringList>
#include <QString>

#include "platform/ItemIdentity.h"

namespace platform {

// A regular file as it was seen when read: a rewrite replaces it only while
// it is still this file in this state.
struct FileState {
  ItemIdentity item;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  qint64 size = 0;
  timespec changed{};  // change time
  bool sameAs(const struct stat& st) const;
};

// The state of the item `st` describes.
FileState fileStateOf(const struct stat& st);

struct RegularFileRead {
  enum class Status { Read, Unreadable, TooLarge };
  Status status = Status::Unreadable;
  QByteArray bytes;  // the whole content when Read; else empty, or what came before the stop (RegularFileHead::Keep)
  QString error;     // the reason when not Read
  int errorCode = 0; // errno when not Read: ENOENT missing, ELOOP a link (NoFollow), EINVAL not a regular file, EFBIG too large
  FileState state;   // when Read, or a head kept: the file read, at the start of the read
};

enum class RegularFileLinks { Follow, NoFollow };
// What a read of a regular file that stops short keeps: nothing, or the bytes
// read until its failure or up to `maxBytes` (a reader that takes whole lines
// from the start of a file beyond its limit).
enum class RegularFileHead { Drop, Keep };

// Reads the file at `path` whole; more than `maxBytes` bytes is TooLarge.
RegularFileRead readRegularFile(const QString& path, qint64 maxBytes,
                                RegularFileLinks links = RegularFileLinks::Follow,
                                RegularFileHead head = RegularFileHead::Drop);
// The same for the name `name` of the folder open as `folderFd`.
RegularFileRead readRegularFileAt(int folderFd, const QByteArray& name, qint64 maxBytes,
                                  RegularFileLinks links = RegularFileLinks::Follow,
                                  RegularFileHead head = RegularFileHead::Drop);

// Makes `name` in the folder `folderFd` a new file holding `content`, with
// `mode` less the umask; whole or not at all, and never in place of anything
// (EEXIST). 0 when done, else errno.
int createRegularFileAt(int folderFd, const QByteArray& name, const QByteArray& content, mode_t mode);

// Replaces the content of the regular file `name` of the folder `folderFd`,
// read in the state `read`, by `content`. The new file gets the old one's
// mode (and owner and group where the system lets us), is written whole, and
// only then takes the old one's place (NewItems.h, takePlaceAt): in one step
// where the file system swaps two names; elsewhere the old file is linked
// beside its name and the new one renamed over it, so the name holds a whole
// file at every step, and a kill leaves at most the old one beside it. Refused with ESTALE when
// the file was replaced, changed, or made a link since it was read; the
// item then found there is left as it is. A file the user may not write is
// refused (EACCES) as a write in place would be. 0 when done, else errno.
// `*left` (when given) names an item that had to stay beside the name
// (takePlaceAt), empty otherwise.
int rewriteRegularFileAt(int folderFd, const QByteArray& name, const FileState& read, const QByteArray& content,
                         QByteArray* left = nullptr);

// Removes the temporary files of rewrites that a killed run of the program
// left in the folder `folderFd` (their process is gone), and what else such a
// run left there that can be proven its own (Leftovers.h). The paths (in
// `folderPath`) of the leftovers that stay, for the command to tell.
QStringList removeAbandonedRewritesAt(int folderFd, const QString& folderPath);

}  // namespace platform
