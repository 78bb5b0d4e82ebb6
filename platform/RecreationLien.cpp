#include "platform/RecreationLien.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/NameCodec.h"
#include "platform/PathText.h"

namespace platform {

namespace {

std::atomic<unsigned> compteur{0};

bool memeItem(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Puts `temp` (an item of our own in the same folder) in the place of `nom`,
// which must still be the link checked as `avant`, then removes that link.
// 0 or errno; on failure `nom` is as it was and *aNous says whether `temp`
// still holds our own item (the caller removes it then).
int prendrePlace(int dfd, const char* temp, const char* nom, const struct stat& avant, bool* aNous) {
  *aNous = true;
  if (::renameat2(dfd, temp, dfd, nom, RENAME_EXCHANGE) != 0) return errno;
  // The item now under the temporary name must be the link checked above:
  // another program may have put something else in its place meanwhile.
  struct stat ancien;
  int err = EAGAIN;
  if (::fstatat(dfd, temp, &ancien, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(ancien.st_mode) && memeItem(ancien, avant)) {
    if (::unlinkat(dfd, temp, 0) == 0) return 0;
    err = errno;
  }
  // Put the original back under its name.
  *aNous = ::renameat2(dfd, temp, dfd, nom, RENAME_EXCHANGE) == 0;
  return err;
}

// What a link's name holds now: 0 for a symbolic link, else the refusal.
int lienLa(int dfd, const char* nom, struct stat* st) {
  if (::fstatat(dfd, nom, st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISDIR(st->st_mode)) return EISDIR;
  if (!S_ISLNK(st->st_mode)) return EPERM;
  return 0;
}

}  // namespace

int recreerLienAt(int dfd, const QByteArray& nom, const QByteArray& cible) {
  struct stat avant;
  if (const int e = lienLa(dfd, nom.constData(), &avant)) return e;

  // A short name of our own, whatever the length of the link's name.
  QByteArray temp;
  for (int essai = 0;; ++essai) {
    static const QByteArray prefixe = QByteArrayLiteral(".bm-lien-") + QByteArray::number(::getpid()) + '-';
    temp = prefixe + QByteArray::number(compteur.fetch_add(1, std::memory_order_relaxed));
    if (::symlinkat(cible.constData(), dfd, temp.constData()) == 0) break;
    if (errno != EEXIST || essai == 100) return errno;
  }
  bool aNous = true;
  const int err = prendrePlace(dfd, temp.constData(), nom.constData(), avant, &aNous);
  // Our own new link only: anything else found there stays.
  struct stat st;
  if (err != 0 && aNous && ::fstatat(dfd, temp.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
    ::unlinkat(dfd, temp.constData(), 0);
  return err;
}

int remplacerLienAt(int dfd, const QByteArray& nom, const QByteArray& nouveau) {
  struct stat avant, nv;
  if (const int e = lienLa(dfd, nom.constData(), &avant)) return e;
  if (::fstatat(dfd, nouveau.constData(), &nv, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  bool aNous = true;
  const int err = prendrePlace(dfd, nouveau.constData(), nom.constData(), avant, &aNous);
  struct stat st;
  if (err != 0 && aNous && ::fstatat(dfd, nouveau.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && memeItem(st, nv))
    ::unlinkat(dfd, nouveau.constData(), 0);
  return err;
}

int remplacerLien(const QString& lien, const QString& nouveau) {
  const QString dossier = parentPath(lien);
  if (parentPath(nouveau) != dossier) return EXDEV;
  const int dfd = ::open(encodeName(dossier).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return errno;
  const int err = remplacerLienAt(dfd, encodeName(itemName(lien)), encodeName(itemName(nouveau)));
  ::close(dfd);
  return err;
}

}  // namespace platform
