/*
 * Opens the chosen folder once as an O_PATH descriptor and reaches every item from it with openat
 * and fstatat, one name at a time with O_NOFOLLOW, so a link on the way fails instead of leading
 * elsewhere. The canonical path comes from /proc/self/fd, or else from realpath checked against
 * the held folder's identity. dossierDe keeps the last parent folder it opened in fdGarde_, so
 * items of the same folder reuse it; oublier drops it, and the destructor closes both descriptors.
 */
#include "platform/AliasRacine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QList>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/RecreationLien.h"

namespace platform {

namespace {
// The canonical path of the item open at fd: the one the kernel reached
// (/proc); without /proc, `chemin` resolved name by name, when it still
// leads to that item.
std::optional<QString> cheminDe(int fd, const struct stat& st, const QString& chemin) {
  // readlink writes no NUL; a result filling the whole buffer may be cut off, and one not starting
  // with "/" is not a path, so both fall through to realpath.
  char buf[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), buf, sizeof buf);
  if (n > 0 && n < ssize_t(sizeof buf) && buf[0] == '/') return decodeName(QByteArray(buf, int(n)));
  char* r = ::realpath(encodeName(chemin).constData(), nullptr);
  if (!r) return std::nullopt;
  const QByteArray canonique(r);
  std::free(r);
  struct stat vu;
  // A realpath result that now leads to another item than the one open at fd is refused.
  if (::stat(canonique.constData(), &vu) != 0 || !identityOfStat(st).matches(vu)) return std::nullopt;
  return decodeName(canonique);
}

bool nomAccepte(QStringView nom) {
  // A NUL would end the name early in the C calls that receive it.
  return !nom.isEmpty() && nom != u"." && nom != u".." && !nom.contains(QChar(u'\0'));
}
}  // namespace

AliasRacine::AliasRacine(const QString& dossierChoisi, const ItemIdentity& attendu) {
  const QString dossier = dossierChoisi.size() > 1 ? withoutFinalSlash(dossierChoisi) : dossierChoisi;
  fd_ = ::open(encodeName(dossier).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  // Chained: open's errno, else fstat's, else 0.
  int err = fd_ < 0 ? errno : ::fstat(fd_, &st) != 0 ? errno : 0;
  // The folder found is not the one chosen: refused with ESTALE.
  if (!err && attendu.known() && !attendu.matches(st)) err = ESTALE;
  // The path of the folder held, as the system reached it.
  const auto c = err ? std::nullopt : cheminDe(fd_, st, dossier);
  // When cheminDe fails without setting errno, ENOENT is reported.
  if (!err && !c) err = errno ? errno : ENOENT;
  if (err) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    erreur_ = err;
    return;
  }
  chemin_ = *c;
}

AliasRacine::~AliasRacine() {
  oublier();
  if (fd_ >= 0) ::close(fd_);
}

void AliasRacine::oublier() const {
  if (fdGarde_ >= 0) ::close(fdGarde_);
  fdGarde_ = -1;
  dossierGarde_.clear();
}

int AliasRacine::dossierDe(QStringView relatif, QByteArray* nom) const {
  QStringView r = relatif;
  if (r.endsWith(u'/')) r.chop(1);
  // Relative paths must start with "/"; a missing root descriptor gives EBADF, a bad path EINVAL.
  if (fd_ < 0 || r.isEmpty() || !r.startsWith(u'/')) {
    errno = fd_ < 0 ? EBADF : EINVAL;
    return -1;
  }
  // Example: "/a/b/c" splits into dossier "/a/b" and fin "c"; "/c" gives an empty dossier, so the
  // parent is the chosen folder itself.
  const qsizetype dernier = r.lastIndexOf(u'/');
  const QStringView dossier = r.left(dernier);
  const QStringView fin = r.mid(dernier + 1);
  if (!nomAccepte(fin)) {
    errno = EINVAL;
    return -1;
  }
  *nom = encodeName(fin.toString());
  if (dossier.isEmpty()) return fd_;
  // Same parent as last call: its kept descriptor is reused.
  if (fdGarde_ >= 0 && dossierGarde_ == dossier) return fdGarde_;
  oublier();
  // Every name is checked before anything is opened, so a bad name opens nothing.
  for (const QStringView n : dossier.mid(1).split(u'/'))
    if (!nomAccepte(n)) {
      errno = EINVAL;
      return -1;
    }
  // Each folder is opened from the previous one, which is then closed unless it is fd_; errno is
  // saved across that close so the caller sees openat's error.
  int fd = fd_;
  for (const QStringView n : dossier.mid(1).split(u'/')) {
    const int suivant =
        ::openat(fd, encodeName(n.toString()).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int err = errno;
    if (fd != fd_) ::close(fd);
    errno = err;
    if (suivant < 0) return -1;
    fd = suivant;
  }
  fdGarde_ = fd;
  dossierGarde_ = dossier.toString();
  return fd;
}

ItemIdentity AliasRacine::resoudre(QStringView relatif) const {
  struct stat st;
  if (fd_ < 0) return {};
  // "/" names the chosen folder, read from its own descriptor.
  if (relatif == u"/") return identityOfFd(fd_);
  QByteArray nom;
  const int dfd = dossierDe(relatif, &nom);
  // AT_SYMLINK_NOFOLLOW: a link as the last name gives the link's own identity.
  if (dfd < 0 || ::fstatat(dfd, nom.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return identityOfStat(st);
}

std::optional<QString> AliasRacine::GetSsElt(QStringView relatif) const {
  if (!resoudre(relatif).known()) return std::nullopt;
  if (relatif == u"/") return chemin_;
  QStringView r = relatif;
  if (r.endsWith(u'/')) r.chop(1);
  // For the root, the relative path already starts with "/", giving "/x" rather than "//x".
  return chemin_ == QLatin1String("/") ? r.toString() : QString(chemin_).append(r);
}

int AliasRacine::recreerLien(QStringView relLien, const QString& cible) const {
  QByteArray nom;
  const int dfd = dossierDe(relLien, &nom);
  if (dfd < 0) return errno;
  return recreerLienAt(dfd, nom, encodeName(cible));
}

std::optional<CibleLien> AliasRacine::cibleLien(int dossierFd, const QByteArray& nom, const QString& chemin) {
  // Opening the item the link leads to (O_PATH: nothing is read, a FIFO does
  // not block) and asking the kernel for the path it reached costs a few
  // calls, where resolving the path name by name costs one per name.
  const int fd = ::openat(dossierFd, nom.constData(), O_PATH | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  const bool vu = ::fstat(fd, &st) == 0;
  const auto c = vu ? cheminDe(fd, st, chemin) : std::nullopt;
  ::close(fd);
  if (!c) return std::nullopt;
  return CibleLien{*c, S_ISDIR(st.st_mode)};
}

ItemIdentity AliasRacine::idCible(int dossierFd, const QByteArray& nom) {
  struct stat st;
  // Flags 0 follow every link, so a broken or looping link gives an unknown identity.
  if (::fstatat(dossierFd, nom.constData(), &st, 0) != 0) return {};
  return identityOfStat(st);
}

ItemIdentity AliasRacine::idLien(int dossierFd, const QByteArray& nom) {
  struct stat st;
  if (::fstatat(dossierFd, nom.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return identityOfStat(st);
}

}  // namespace platform
