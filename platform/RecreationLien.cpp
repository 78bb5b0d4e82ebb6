/*
 * Re-creates a symbolic link by making the new one under a short temporary name in the same folder
 * and handing it to takePlaceAt. Before that, recreer checks that the name holds a link, and the
 * very one inspected when an identity is given. The other functions build a relative target from
 * two absolute paths, read a link back against expected text, and clear a link a killed run left
 * behind.
 */
#include "platform/RecreationLien.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QList>
#include <cerrno>

#include "platform/ItemIdentity.h"
#include "platform/NewItems.h"
#include "platform/Seams.h"
#include "platform/TemporaryNames.h"
#include "platform/TestSteps.h"

namespace platform {

namespace {

// What a link's name holds now: 0 for a symbolic link, else the refusal.
int lienLa(int dfd, const char* nom, struct stat* st) {
  // Links are not followed, so the entry's own type is judged: a folder gives EISDIR, any other
  // non-link EPERM.
  if (::fstatat(dfd, nom, st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (S_ISDIR(st->st_mode)) return EISDIR;
  if (!S_ISLNK(st->st_mode)) return EPERM;
  return 0;
}

// `attendu`: the link inspected, or nothing for the link found now.
int recreer(int dfd, const QByteArray& nom, const QByteArray& cible, const ItemIdentity* attendu,
            QByteArray* laisse = nullptr) {
  if (laisse) laisse->clear();
  // The test hook runs only for the inspected form and before the look, so a test can swap the
  // item in between.
  if (attendu)
    if (const Seams::FinalStepHook& h = Seams::finalStepHook()) h(nom);
  struct stat avant;
  if (const int e = lienLa(dfd, nom.constData(), &avant)) return e;
  // Catches another link put under the same name since it was inspected.
  if (attendu && !attendu->matches(avant)) return ESTALE;

  // A short name of ours, whatever the length of the link's name.
  int err = 0;
  // symlinkat writes the target while making the temporary; an empty name means failure, with the
  // reason in err.
  const QByteArray temp = makeUnderTemporaryName(
      kLinkKind, [&](const QByteArray& n) { return ::symlinkat(cible.constData(), dfd, n.constData()) == 0 ? 0 : errno; },
      &err);
  if (temp.isEmpty()) return err;
  struct stat st;
  // The new link's identity, unknown if the look fails, goes to takePlaceAt with the old one's
  // lstat so only these two items trade places.
  const ItemIdentity nouveau =
      ::fstatat(dfd, temp.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? identityOfStat(st) : ItemIdentity{};
  detail::atStep(detail::Step::LinkRecreated, dfd, nom, temp);
  return takePlaceAt(dfd, nom, temp, nouveau, avant, laisse);
}

// The names of an absolute path, in order.
QList<QByteArrayView> nomsDe(QByteArrayView chemin) {
  QList<QByteArrayView> noms;
  qsizetype debut = 0;
  while (debut < chemin.size()) {
    qsizetype fin = chemin.indexOf('/', debut);
    if (fin < 0) fin = chemin.size();
    // Empty slices from leading, doubled or trailing slashes are skipped: "/a//b/" gives a, b.
    if (fin > debut) noms.append(chemin.sliced(debut, fin - debut));
    debut = fin + 1;
  }
  return noms;
}
}  // namespace

int recreerLienAt(int dfd, const QByteArray& nom, const QByteArray& cible) { return recreer(dfd, nom, cible, nullptr); }

int recreerLienAt(int dfd, const QByteArray& nom, const QByteArray& cible, const ItemIdentity& inspecte,
                  QByteArray* laisse) {
  return recreer(dfd, nom, cible, &inspecte, laisse);
}

QByteArray cibleRelative(QByteArrayView dossierLien, QByteArrayView cible) {
  const QList<QByteArrayView> d = nomsDe(dossierLien);
  const QList<QByteArrayView> c = nomsDe(cible);
  qsizetype commun = 0;
  while (commun < d.size() && commun < c.size() && d[commun] == c[commun]) ++commun;
  QByteArray texte;
  // One "../" per folder name past the common part, then the target's remaining names: from /a/b
  // to /a/c gives "../c"; from /a to /a/c/d gives "c/d".
  for (qsizetype i = commun; i < d.size(); ++i) texte.append("../");
  for (qsizetype i = commun; i < c.size(); ++i) texte.append(c[i]).append('/');
  // The same path gives no text, so "." stands for the folder itself.
  if (texte.isEmpty()) return QByteArrayLiteral(".");
  // Drops the '/' appended after the last name.
  texte.chop(1);
  return texte;
}

bool lienRelu(int dfd, const QByteArray& nom, QByteArrayView attendu) {
  // One byte more than expected: a longer text shows as such.
  QByteArray lu(attendu.size() + 1, Qt::Uninitialized);
  // readlinkat adds no NUL; a target longer than expected fills the extra byte and fails the size
  // check.
  const ssize_t n = ::readlinkat(dfd, nom.constData(), lu.data(), size_t(lu.size()));
  return n == attendu.size() && QByteArrayView(lu.constData(), n) == attendu;
}

bool retirerLienAbandonne(int dfd, QByteArrayView nom) {
  // Only a name of our link kind whose process is gone is considered, and then only a symbolic
  // link is unlinked.
  if (!isAbandonedTemporary(nom, kLinkKind)) return false;
  const QByteArray n = nom.toByteArray();
  struct stat st;
  return ::fstatat(dfd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
         ::unlinkat(dfd, n.constData(), 0) == 0;
}

}  // namespace platform
