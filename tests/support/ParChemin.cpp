/*
 * Each wrapper turns a path into the program's held form and hands that to the matching platform
 * or ElementOps call. Most open a PlacedItem at the place read now (through atteindre); the link
 * and rename helpers hold the parent folder of each path instead. A failure before the platform
 * call goes through echec, which fills `error` from the code and the path and returns false.
 * hashFile and FichPkgInfo_Hash are one-kind forms of hashFileMany and checksumsFichier and take
 * their first hex. Every call reads the place afresh, so no call order is needed between them.
 */
#include "tests/support/ParChemin.h"

#include <sys/stat.h>

#include <cerrno>

#include "elementops/OperationsElement.h"
#include "platform/Delete.h"
#include "platform/HeldFolder.h"
#include "platform/ItemDates.h"
#include "platform/Links.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/PlacedItem.h"
#include "platform/PosixSupport.h"
#include "platform/Moves.h"
#include "platform/Rename.h"

namespace parChemin {

namespace {
// The item at `path` held as a row holds its item, its place read now
// (`chosen`, when known: the item it must be). 0, or why it could not be.
int atteindre(platform::PlacedItem& item, const QString& path, const platform::ItemIdentity& chosen = {}) {
  // The place is read from the path at the moment of the call; a known `chosen` replaces the
  // identity found, so the open only succeeds when the item now at `path` is still that one.
  platform::ItemPlace place = platform::placeOf(path);
  if (chosen.known()) place.item = chosen;
  if (item.open(path, place)) return 0;
  // Nothing there: the lstat's own reason rather than "another item".
  struct stat st;
  // Only when no identity was chosen: with one, the open's own code is returned even when nothing
  // is there.
  if (!place.item.known() && ::lstat(platform::posix::itemPath(path).constData(), &st) != 0) return errno;
  return item.errorCode();
}

// Always false, so callers can write `return echec(...)` or `ok || echec(...)`.
bool echec(QString* error, int err, const QString& path) {
  platform::posix::setError(error, err, path);
  return false;
}
}  // namespace

bool deleteTree(const QString& path, QString* error, const std::atomic<bool>* stop) {
  platform::PlacedItem item;
  if (const int err = atteindre(item, path)) return echec(error, err, path);
  return platform::deleteTree(item, error, stop);
}

bool setModificationDate(const QString& path, const QDateTime& when, QString* error) {
  platform::PlacedItem item;
  if (const int err = atteindre(item, path)) return echec(error, err, path);
  // The identity from the item's own stat goes with its folder and name, so the call acts on the
  // item just opened.
  return platform::setModificationDateAt(item.folderFd(), item.name(), platform::identityOfStat(item.stat()), when,
                                         error);
}

bool setLocked(const QString& path, bool locked, QString* error) {
  platform::PlacedItem item;
  if (const int err = atteindre(item, path)) return echec(error, err, path);
  return platform::setLockedAt(item.folderFd(), item.name(), platform::identityOfStat(item.stat()), locked, error);
}

QList<platform::HiddenSwitch> switchHidden(const QStringList& paths) {
  QList<platform::ItemPlace> places;
  places.reserve(paths.size());
  // One place per path, in the same order, since switchHidden pairs the two lists by index.
  for (const QString& p : paths) places.append(platform::placeOf(p));
  return platform::switchHidden(paths, places);
}

bool setHidden(const QString& path, bool hidden, QString* error) {
  platform::PlacedItem item;
  if (const int err = atteindre(item, path)) return echec(error, err, path);
  // Already in the wanted state: true, with no switch made.
  if (platform::isHidden(path) == hidden) return true;
  const platform::HiddenSwitch s = switchHidden({path}).value(0);
  // A failed switch, or one that reports success with the other state, both give EPERM.
  return (s.ok() && s.hiddenNow == hidden) || echec(error, EPERM, path);
}

bool copy(platform::CopyDestination& destination, const QString& item, const QString& name,
          const platform::ItemIdentity& chosenItem, QString* error, const std::atomic<bool>* stop) {
  platform::PlacedItem source;
  const int err = atteindre(source, item, chosenItem);
  // A folder that could not be held is said first, as the program's copy says it.
  if (err != 0 && destination.ok()) return echec(error, err, item);
  // When the source could not be reached and the destination is not ok, the call still goes to
  // destination.copy with the unopened source, so the destination's own failure is the one
  // reported.
  return destination.copy(source, name, error, stop);
}

bool copy(platform::CopyDestination&& destination, const QString& item, const QString& name,
          const platform::ItemIdentity& chosenItem, QString* error, const std::atomic<bool>* stop) {
  // Lets a test pass a temporary destination; it is forwarded as a named lvalue to the overload
  // above.
  return copy(destination, item, name, chosenItem, error, stop);
}

int creerAlias(const QString& element, const QString& dossier, bool raccourci) {
  const platform::HeldFolder d(dossier);
  // The folder's code is kept only above 1; 0 or 1 become 2.
  if (!d.ok()) return d.errorCode() > 1 ? d.errorCode() : 2;
  return ElementOps::creerAlias(element, platform::placeOf(element), d, raccourci);
}

bool applyPermStep(platform::PermStep step, const QString& path, QString* error) {
  platform::PlacedItem item;
  if (const int err = atteindre(item, path)) return echec(error, err, path);
  return platform::applyPermStepAt(step, item.folderFd(), item.name(), error);
}

bool makeSymLink(const QString& linkPath, const QString& target, QString* error) {
  const platform::HeldFolder folder(platform::parentPath(linkPath));
  if (!folder.ok()) return echec(error, folder.errorCode(), linkPath);
  // The link's name is encoded to bytes and created relative to the held folder.
  return platform::makeSymLinkAt(folder.fd(), platform::encodeName(platform::itemName(linkPath)), target, error);
}

bool renameByWayAround(const QString& from, const QString& to, QString* error) {
  const platform::HeldFolder fromDir(platform::parentPath(from)), toDir(platform::parentPath(to));
  // The code is that of whichever folder failed, `from`'s first, but the path reported is always
  // `from`.
  if (!fromDir.ok() || !toDir.ok()) return echec(error, fromDir.ok() ? toDir.errorCode() : fromDir.errorCode(), from);
  const int err = platform::detail::moveByWayAroundAt(fromDir.fd(), platform::encodeName(platform::itemName(from)),
                                                       toDir.fd(), platform::encodeName(platform::itemName(to)));
  return err == 0 || echec(error, err, from);
}

bool renameThroughTemporary(const QString& from, const QString& to, QString* error) {
  const platform::HeldFolder dir(platform::parentPath(from));
  if (!dir.ok()) return echec(error, dir.errorCode(), from);
  const int err = platform::detail::renameThroughTemporaryAt(dir.fd(), platform::encodeName(platform::itemName(from)),
                                                             platform::encodeName(platform::itemName(to)));
  return err == 0 || echec(error, err, from);
}

platform::FileHashes hashFileMany(const QList<platform::HashKind>& kinds, const QString& path,
                                  const std::atomic<bool>* stop) {
  platform::PlacedItem item;
  if (const int err = atteindre(item, path)) {
    // Only `error` is set; the rest of FileHashes stays at its defaults.
    platform::FileHashes out;
    out.error = err;
    return out;
  }
  return platform::hashFileMany(kinds, item, stop);
}

std::optional<QString> hashFile(platform::HashKind kind, const QString& path, const std::atomic<bool>* stop) {
  const platform::FileHashes h = hashFileMany({kind}, path, stop);
  // A failure gives nullopt; with one kind asked, the first hex is that kind's.
  if (!h.ok()) return std::nullopt;
  return h.hex.first();
}

ElementOps::ChecksumsFichier checksumsFichier(const QString& fichier, const QStringList& algos,
                                              const std::atomic<bool>* stop) {
  platform::PlacedItem item;
  // The reach error is dropped: a default ChecksumsFichier stands for any failure here.
  if (atteindre(item, fichier) != 0) return {};
  return ElementOps::checksumsFichier(item, algos, stop);
}

QString FichPkgInfo_Hash(const QString& fichier, const QString& algo, const std::atomic<bool>* stop) {
  const ElementOps::ChecksumsFichier c = checksumsFichier(fichier, {algo}, stop);
  // Empty when not ok, so "no checksum" and "failure" look alike to the caller.
  return c.ok() ? c.hex.first() : QString();
}

}  // namespace parChemin
