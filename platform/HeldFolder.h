#pragma once
// A folder the user chose, held open: found once by its path (links on the
// way followed, as the chooser showed them), checked against the identity it
// had when it was chosen, then reached only through its descriptor. A folder
// swapped for a link, or for another folder, after the choice is never the
// one written into.

#include <QString>

#include "platform/ItemIdentity.h"

namespace platform {

class HeldFolder {
 public:
  HeldFolder() = default;
  // Held from now on, as found now (open()).
  explicit HeldFolder(const QString& path) { open(path); }
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  // `chosen`: the folder's identity at the choice; another folder found at
  // `path` is refused (ESTALE). Unknown: the folder as found now.
  bool open(const QString& path, const ItemIdentity& chosen = {});

  // Lets the folder go (a later step must find it again by its path).
  void close();

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }  // O_PATH: for the *at calls
  // The folder held, as it was found when opened.
  const ItemIdentity& identity() const { return identity_; }
  const QString& path() const { return path_; }
  // Why it could not be held: errno, and its text with the path.
  int errorCode() const { return errorCode_; }
  const QString& error() const { return error_; }
  // path() followed by "/" and the name (bytes of a name, see NameCodec), for display.
  QString childPath(const QByteArray& name) const;

 private:
  QString path_;
  int fd_ = -1;
  ItemIdentity identity_;
  int errorCode_ = 0;
  QString error_;
};

}  // namespace platform
