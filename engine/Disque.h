#pragma once
// The disk operations of the engine, on native paths, without alias
// resolution (lstat semantics): reading an element's state, renaming without
// ever replacing, dates, lock and unlock. Nothing here follows a symbolic link.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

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
// The same for a name inside an open folder (a descriptor from OuvrirDossier).
Info LireInfoDans(int dossierFd, const QByteArray& name);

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
// The folder an open descriptor stands for.
platform::ItemIdentity IdentiteDossier(int dossierFd);

// Whether a name may be given to an item at all: not empty, not "." or "..",
// no "/" and no NUL.
bool NomAcceptable(const QString& name);

// Renames the item at `path` to newName in its folder, never replacing
// anything (a case-only change on a case-folding disk goes through a
// temporary name). Refuses a name that NomAcceptable refuses.
bool Renommer(const QString& path, const QString& newName);
// The same through the item's folder kept open (a descriptor from OuvrirDossier
// on the folder of `path`; -1: by the path).
bool RenommerDans(int dossierFd, const QString& path, const QString& newName);

// Lock clears every write bit of a regular file; unlock sets the owner-write
// bit. Unlocking a folder or link is a no-op; locking one is refused.
bool Verrouiller(const QString& path);
bool Deverrouiller(const QString& path);
// The same through the item's folder kept open (-1: by the path), only while
// its name there still stands for the item `lu` read (another item put in its
// place is left alone).
bool VerrouillerDans(int dossierFd, const QString& path, const Info& lu);
bool DeverrouillerDans(int dossierFd, const QString& path, const Info& lu);

// Sets the modification date (links not followed), keeping the access date;
// milliseconds are kept.
bool FixerDateModif(const QString& path, qint64 msecs);
// The same through the item's folder kept open (-1: by the path).
bool FixerDateModifDans(int dossierFd, const QString& path, qint64 msecs);
// The same for the item `name` (bytes) of a folder kept open.
bool FixerDateModifNom(int dossierFd, const QByteArray& name, qint64 msecs);

// The display path: the native absolute path, a folder's ending with "/".
QString CheminAffiche(const QString& path, bool dossier);

}  // namespace Disque
