#pragma once
// Reading links back in tests, with the system's own calls.

#include <QFile>
#include <QString>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace LiensTest {

// The canonical path (every link followed), or "<broken>".
inline QString reel(const QString& p) {
  char* r = ::realpath(QFile::encodeName(p).constData(), nullptr);
  const QString out = r ? QFile::decodeName(r) : QStringLiteral("<broken>");
  std::free(r);
  return out;
}

// The text a link holds, or "<none>".
inline QString texteLien(const QString& p) {
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(QFile::encodeName(p).constData(), buf, sizeof buf);
  return n < 0 ? QStringLiteral("<none>") : QFile::decodeName(QByteArray(buf, int(n)));
}

// The inode of the item itself (0 when absent): a re-created link has a new one.
inline ino_t inode(const QString& p) {
  struct stat st;
  return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace LiensTest
