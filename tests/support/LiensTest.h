#pragma once
// Reading links back in tests, with the system's own calls.

#include <QFile>
#include <QString>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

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

// A tree "Photos" with links of every kind (inside, outside, broken, looping,
// relative, absolute, to the root itself, to the sibling "Photos 2023"),
// beside "Photos 2023" and "Dehors", and the link "via" to the whole tree.
inline void arbrePhotos(TestSupport::TempTree& t) {
  t.makeFile("Photos/Albums/img.jpg", "img");
  t.makeFile("Photos/doc.txt", "doc");
  t.makeLink("Photos/2023/Best.lnk", t.path("Photos/Albums"));
  t.makeLink("Photos/2023/rel", "../Albums/img.jpg");
  t.makeLink("Photos/racine", t.path("Photos"));
  t.makeLink("Photos/Albums/chaine", "../2023/Best.lnk");
  t.makeLink("Photos/dehors", t.path("Dehors"));
  t.makeLink("Photos/voisin", t.path("Photos 2023/x"));
  t.makeLink("Photos/casse", t.path("Photos/nulle-part"));
  t.makeLink("Photos/boucle1", "boucle2");
  t.makeLink("Photos/boucle2", "boucle1");
  t.makeFile("Photos 2023/x");
  t.makeFile("Dehors/y");
  t.makeLink("via", t.root());
}

}  // namespace LiensTest
