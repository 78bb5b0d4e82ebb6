#pragma once
// The disk operations of the engine, on native paths, without alias
// resolution (lstat semantics): reading an element's state, renaming without
// ever replacing, dates, lock and unlock. Nothing here follows a symbolic link.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "platform/Moved.h"
#include "platform/HeldEntry.h"
#include "platform/ItemIdentity.h"
#include "platform/QuickStat.h"

namespace Disque {

// What one lstat tells (no link followed): exists, kind, lock, modification
// time, identity.
using Info = platform::QuickStat;

// Paths are encoded as the platform layer does (names that are not UTF-8 survive).
QByteArray Encoder(const QString& path);
Info LireInfo(const QByteArray& path);
inline Info LireInfo(const QString& path) { return LireInfo(Encoder(path)); }
// The same for a name inside an open folder (a descriptor from OuvrirDossier);
// `complet` (when given) takes the whole lstat.
Info LireInfoDans(int dossierFd, const QByteArray& name, struct stat* complet = nullptr);

// Whether something (file, folder, link, dangling link) is at the path. An
// answer other than "no such entry" counts as present: the safe side.
bool Existe(const QByteArray& path);
// The same for a name inside an open folder (a descriptor from OuvrirDossier).
bool ExisteDans(int dossierFd, const QByteArray& name);
// A descriptor on a folder for ExisteDans (-1 on failure); close it with FermerDossier.
int OuvrirDossier(const QByteArray& path);
void FermerDossier(int fd);
// Whether a symbolic link leads to an existing item.
bool CibleTrouvee(const QString& path);
// The same for a link inside an open folder.
bool CibleTrouveeDans(int dossierFd, const QByteArray& name);

// Whether a name may be given to an item at all: not empty, not "." or "..",
// no "/" and no NUL.
bool NomAcceptable(const QString& name);

// The steps that change an item go through the folder that holds it, kept
// open (a descriptor from OuvrirDossier on the folder of `path`): a name is
// looked up there, never a whole path, and -1 is refused.

// Renames the item `path` to newName in its folder, never replacing anything
// (a case-only change on a case-folding disk goes through a temporary name).
// Refuses a name that NomAcceptable refuses. Linux renames by name: the
// caller reads the new name back to know which item it reached
// (LireApresRenommage). `moved` (platform/Moved.h) says the row's item
// (expected: the only one a way around moves), what the caller has just read
// of it (seen), where the old names of a pass wait (waiting, folder); and
// takes its identity under its new name where a way around gave it another
// number (sshfs: landed), and where items had to stay under names the user
// did not give (left: names of this folder), on failure too.
bool RenommerDans(int dossierFd, const QString& path, const QString& newName, platform::Moved& moved);

// What the new name `nouveau` holds after RenommerDans: the way around's own
// last look where it made one (nothing since changed what it tells), else
// read now.
Info LireApresRenommage(int dossierFd, const QByteArray& nouveau, const platform::Moved& moved);

// Gives back its name `ancien` to the item `nom` of the folder, which must
// be `autre` (read under that name after a rename reached it instead of the
// row's item), checked on the way (platform::returnTakenInFolder). True when it
// stands under `ancien` again; otherwise `laisse` takes the name where an item
// moved by the put-back was left, when one was (empty: each stands where it
// was found).
bool RemettreDans(int dossierFd, const QByteArray& nom, const platform::ItemIdentity& autre, const QByteArray& ancien,
                  QByteArray& laisse);

// Sets the modification date of the item `name` (bytes) of the folder (links
// not followed), keeping the access date; milliseconds are kept. Only while
// the name stands for `element`: another item put in its place is never dated.
bool FixerDateModifDans(int dossierFd, const QByteArray& name, const platform::ItemIdentity& element, qint64 msecs);

// The item `name` of the folder held by a descriptor on itself (never through
// a link), read through it: the steps below reach that item alone, whatever
// its name holds later. Its check is the caller's, on what was read.
using Tenu = platform::HeldEntry;
inline Tenu TenirDans(int dossierFd, const QByteArray& name) { return Tenu(dossierFd, name); }
// What the item held is now.
inline Info LireTenu(const Tenu& tenu) { return tenu.readNow(); }
// Lets go of many items held at once (far cheaper than one by one).
inline void LibererTenus(std::vector<Tenu>& tenus) { platform::HeldEntry::releaseAll(tenus); }
// The date as above, for the item held. Lock clears every write bit of a
// regular file; unlock sets the owner-write bit. Unlocking a folder or link
// is a no-op; locking one is refused.
bool FixerDateModifTenu(const Tenu& tenu, qint64 msecs);
bool VerrouillerTenu(const Tenu& tenu);
bool DeverrouillerTenu(const Tenu& tenu);

// The display path: the native absolute path, a folder's ending with "/".
QString CheminAffiche(const QString& path, bool dossier);

}  // namespace Disque
