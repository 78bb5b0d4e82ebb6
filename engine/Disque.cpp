/*
 * Forwards each engine disk step to the platform routines, turning QStrings into native byte paths
 * with Encoder and millisecond dates into UTC QDateTime values. Steps that change an item work
 * through a folder descriptor from OuvrirDossier and a name inside it; a negative descriptor is
 * refused before any platform call. RenommerDans clears the Moved record before renaming, and
 * LireApresRenommage then reads what the new name holds, reusing the look the rename made when it
 * made one. Held entries (Tenu) carry dating and locking to the item itself rather than to its
 * name.
 */
#include "engine/Disque.h"

#include <QDateTime>

#include "platform/ItemDates.h"
#include "platform/ItemFlags.h"
#include "platform/NameCodec.h"
#include "platform/PathText.h"
#include "platform/QuickStat.h"
#include "platform/Rename.h"
#include "platform/Seams.h"

namespace Disque {

QByteArray Encoder(const QString& path) {
  // Lone surrogates stand for bytes that are not UTF-8; without any surrogate
  // the plain UTF-8 form is the same and much quicker.
  for (QChar c : path)
    if (c.isSurrogate()) return platform::encodeName(path);
  // No surrogate anywhere: every character is valid UTF-16, so plain UTF-8 gives the same bytes as
  // the platform encoder.
  return path.toUtf8();
}

Info LireInfo(const QByteArray& path) { return platform::quickStat(path); }

Info LireInfoDans(int fd, const QByteArray& name, struct stat* complet) {
  return platform::quickStatAt(fd, name, complet);
}

bool Existe(const QByteArray& path) { return platform::present(path); }

bool ExisteDans(int fd, const QByteArray& name) { return platform::presentAt(fd, name); }

int OuvrirDossier(const QByteArray& path) { return platform::openFolderForLookups(path); }

void FermerDossier(int fd) { platform::closeFolder(fd); }

bool CibleTrouvee(const QString& path) { return platform::targetExists(Encoder(path)); }

bool CibleTrouveeDans(int fd, const QByteArray& name) { return platform::targetExistsAt(fd, name); }


bool NomAcceptable(const QString& name) {
  // "." and ".." name the folder itself or its parent; "/" would make a path and NUL would end the
  // name early.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c.unicode() == 0) return false;
  return true;
}

bool RenommerDans(int fd, const QString& path, const QString& newName, platform::Moved& moved) {
  // The Moved record is cleared first, so a refused rename, a negative descriptor or a bad name,
  // leaves nothing from an earlier row in it.
  moved.landed = {};
  moved.newLooked = false;
  moved.left.clear();
  if (fd < 0 || !NomAcceptable(newName)) return false;
  // When a hook is installed it receives the item's current name, encoded, just before the rename.
  if (const Seams::FinalStepHook& hook = Seams::finalStepHook()) hook(Encoder(platform::itemName(path)));
  return platform::renameInFolder(fd, path, newName, nullptr, &moved);
}

Info LireApresRenommage(int fd, const QByteArray& nouveau, const platform::Moved& moved) {
  // newLooked tells that the rename already read the new name; otherwise it is read now through
  // the folder.
  return moved.newLooked ? platform::quickStatFrom(moved.atNew) : LireInfoDans(fd, nouveau);
}

bool RemettreDans(int fd, const QByteArray& nom, const platform::ItemIdentity& autre, const QByteArray& ancien,
                  QByteArray& laisse) {
  return platform::returnTakenInFolder(fd, nom, autre, ancien, &laisse);
}

namespace {
// In UTC: a date in local time would read the system's time zone at each row.
QDateTime dateDe(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC); }
}  // namespace

bool FixerDateModifDans(int fd, const QByteArray& name, const platform::ItemIdentity& element, qint64 msecs) {
  if (fd < 0) return false;
  // The identity check is done by the platform call: a different item now under the name is left
  // undated.
  return platform::setModificationDateAt(fd, name, element, dateDe(msecs));
}

// Held items are dated or locked through their own descriptor, so a rename since they were held
// does not change which item is reached.
bool FixerDateModifTenu(const Tenu& tenu, qint64 msecs) { return platform::setModificationDateOf(tenu, dateDe(msecs)); }
bool VerrouillerTenu(const Tenu& tenu) { return platform::setLockedOf(tenu, true); }
bool DeverrouillerTenu(const Tenu& tenu) { return platform::setLockedOf(tenu, false); }

QString CheminAffiche(const QString& path, bool dossier) { return platform::displayPathFor(path, dossier); }

}  // namespace Disque
