#pragma once
// What a test makes a folder refuse, and what it sees refused: a flag of the
// folder's own, as chattr sets it (root; a file system that keeps it), and
// the error a rename gives.

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace TestSupport {

// The flag `quel` (FS_IMMUTABLE_FL, FS_APPEND_FL) of a folder set or
// cleared; true once the folder shows it so: a file system that keeps no
// such flag, or accepts it without keeping it, gives false.
inline bool drapeau(const QString& dossier, int quel, bool oui) {
  const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int flags = 0;
  bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = oui ? flags | quel : flags & ~quel;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
       ((flags & quel) != 0) == oui;
  if (fd >= 0) ::close(fd);
  return ok;
}

// The errno of a rename of `chemin` to a free name beside it; 0 when it
// moved (and went back).
inline int refusDeRenommer(const QString& chemin) {
  const QByteArray de = QFile::encodeName(chemin), vers = de + ".essai";
  if (::rename(de.constData(), vers.constData()) != 0) return errno;
  ::rename(vers.constData(), de.constData());
  return 0;
}

}  // namespace TestSupport
