#pragma once
// A folder the user chose, held open from the moment of the choice: later
// steps, on a worker maybe, reach what is inside through this descriptor, so
// a folder swapped for a link (or another folder) meanwhile is never written.

#include <sys/types.h>

#include <QString>

namespace platform {

class HeldFolder {
 public:
  // The folder at `path`, opened now (a chosen link to a folder leads to it).
  explicit HeldFolder(const QString& path);
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  // False when `path` is not a folder that can be opened (error()).
  bool valid() const { return fd_ >= 0; }
  int error() const { return error_; }
  int fd() const { return fd_; }
  // The path given, without trailing "/" ("/" for the root), for display.
  const QString& path() const { return path_; }
  // path() followed by "/" and the name (bytes of a name, see NameCodec).
  QString childPath(const QByteArray& name) const;

 private:
  QString path_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
