#include "platform/RecreationLien.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

std::atomic<unsigned> compteur{0};

bool memeItem(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes our own new link after an undo; anything else found there stays.
void retirerLien(int dfd, const char* nom) {
  struct stat st;
  if (::fstatat(dfd, nom, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) ::unlinkat(dfd, nom, 0);
}

// Puts the original back under its name after a swap that cannot be finished.
void defaire(int dfd, const char* temp, const char* nom) {
  if (::renameat2(dfd, temp, dfd, nom, RENAME_EXCHANGE) == 0) retirerLien(dfd, temp);
}

}  // namespace

int recreerLienAt(int dfd, const QByteArray& nom, const QByteArray& cible) {
  struct stat avant;
  if (::fstatat(dfd, nom.constData(), &avant, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISDIR(avant.st_mode)) return EISDIR;
  if (!S_ISLNK(avant.st_mode)) return EPERM;

  // A short name of our own, whatever the length of the link's name.
  QByteArray temp;
  for (int essai = 0;; ++essai) {
    static const QByteArray prefixe = QByteArrayLiteral(".bm-lien-") + QByteArray::number(::getpid()) + '-';
    temp = prefixe + QByteArray::number(compteur.fetch_add(1, std::memory_order_relaxed));
    if (::symlinkat(cible.constData(), dfd, temp.constData()) == 0) break;
    if (errno != EEXIST || essai == 100) return errno;
  }

  if (::renameat2(dfd, temp.constData(), dfd, nom.constData(), RENAME_EXCHANGE) != 0) {
    const int err = errno;
    ::unlinkat(dfd, temp.constData(), 0);
    return err;
  }
  // The item now under the temporary name must be the link checked above:
  // another program may have put something else in its place meanwhile.
  struct stat ancien;
  if (::fstatat(dfd, temp.constData(), &ancien, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(ancien.st_mode) ||
      !memeItem(ancien, avant)) {
    defaire(dfd, temp.constData(), nom.constData());
    return EAGAIN;
  }
  if (::unlinkat(dfd, temp.constData(), 0) != 0) {
    const int err = errno;
    defaire(dfd, temp.constData(), nom.constData());
    return err;
  }
  return 0;
}

}  // namespace platform
