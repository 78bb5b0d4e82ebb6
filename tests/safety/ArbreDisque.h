#pragma once
// What a folder tree holds, read straight from the system (raw byte names,
// links never followed), to compare a tree before and after an operation.
// Independent of the program's own listing and name decoding.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <climits>

namespace ArbreDisque {

struct Element {
  char genre = '?';  // 'f' file, 'd' folder, 'l' link, 'o' other
  QByteArray donnees;  // a file's contents, a link's target
  bool operator==(const Element& o) const { return genre == o.genre && donnees == o.donnees; }
  bool operator!=(const Element& o) const { return !(*this == o); }
};

// Relative raw path (from the root, "/"-joined) -> element.
using Etat = QMap<QByteArray, Element>;

inline QByteArray lireOctets(const QByteArray& chemin) {
  QByteArray out;
  const int fd = ::open(chemin.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return QByteArray("<unreadable>");
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, n);
  }
  ::close(fd);
  return out;
}

// Makes a file under a raw byte path (names that are not UTF-8).
inline bool creerFichierBrut(const QByteArray& chemin, const QByteArray& contenu) {
  const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = ::write(fd, contenu.constData(), contenu.size()) == contenu.size();
  return ::close(fd) == 0 && ok;
}

inline void parcourir(const QByteArray& racine, const QByteArray& rel, Etat& etat) {
  const QByteArray dossier = rel.isEmpty() ? racine : racine + '/' + rel;
  DIR* d = ::opendir(dossier.constData());
  if (!d) return;
  while (struct dirent* e = ::readdir(d)) {
    const QByteArray nom(e->d_name);
    if (nom == "." || nom == "..") continue;
    const QByteArray r = rel.isEmpty() ? nom : rel + '/' + nom;
    const QByteArray complet = racine + '/' + r;
    struct stat st;
    if (::lstat(complet.constData(), &st) != 0) continue;
    Element el;
    if (S_ISLNK(st.st_mode)) {
      el.genre = 'l';
      QByteArray t(PATH_MAX, '\0');
      const ssize_t n = ::readlink(complet.constData(), t.data(), t.size());
      t.truncate(n < 0 ? 0 : n);
      el.donnees = t;
    } else if (S_ISDIR(st.st_mode)) {
      el.genre = 'd';
    } else if (S_ISREG(st.st_mode)) {
      el.genre = 'f';
      el.donnees = lireOctets(complet);
    } else {
      el.genre = 'o';
    }
    etat.insert(r, el);
    if (el.genre == 'd') parcourir(racine, r, etat);
  }
  ::closedir(d);
}

inline Etat lire(const QString& racine) {
  Etat e;
  parcourir(QFile::encodeName(racine), QByteArray(), e);
  return e;
}

// Every file's contents and every link's target, sorted: what must never
// shrink whatever the names become.
inline QList<QByteArray> contenus(const Etat& e) {
  QList<QByteArray> out;
  for (auto it = e.cbegin(); it != e.cend(); ++it)
    if (it->genre == 'f' || it->genre == 'l') out << QByteArray(1, it->genre) + ':' + it->donnees;
  std::sort(out.begin(), out.end());
  return out;
}

// Readable form for failure messages.
inline QString decrire(const Etat& e) {
  QStringList l;
  for (auto it = e.cbegin(); it != e.cend(); ++it)
    l << QString::fromLatin1(it.key().toPercentEncoding("/ .-_")) + " [" + QChar(it->genre) + "] " +
             QString::fromLatin1(it->donnees.left(40).toPercentEncoding("/ .-_"));
  return l.join('\n');
}

// Empties a folder by raw names (Qt's own removal cannot reach names that
// are not UTF-8), so a test leaves nothing behind.
inline void effacerBrut(const QString& racine) {
  const Etat e = lire(racine);
  const QByteArray r = QFile::encodeName(racine);
  for (auto it = e.cend(); it != e.cbegin();) {
    --it;  // deepest paths sort after their folders
    const QByteArray c = r + '/' + it.key();
    if (it->genre == 'd') ::rmdir(c.constData());
    else ::unlink(c.constData());
  }
}

}  // namespace ArbreDisque
