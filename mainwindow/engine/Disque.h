#pragma once
// The disk operations of the engine, on native paths, without alias
// resolution (lstat semantics): reading an element's state, renaming without
// ever replacing, dates, lock and unlock. Nothing here follows a symbolic link.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace Disque {

struct Info {
  bool existe = false;
  bool dossier = false;
  bool lien = false;
  bool fichier = false;     // regular file
  bool verrouille = false;  // regular file whose owner-write bit is clear
  qint64 mtimeSec = 0;
  qint64 mtimeNsec = 0;
  quint64 dev = 0;
  quint64 ino = 0;
};

QByteArray Encoder(const QString& path);
Info LireInfo(const QByteArray& path);
inline Info LireInfo(const QString& path) { return LireInfo(Encoder(path)); }

// Whether something (file, folder, link, dangling link) is at the path. An
// answer other than "no such entry" counts as present: the safe side.
bool Existe(const QByteArray& path);
// Whether a symbolic link leads to an existing item.
bool CibleTrouvee(const QString& path);

// Whether a name may be given to an item at all: not empty, not "." or "..",
// no "/" and no NUL.
bool NomAcceptable(const QString& name);

// Renames dir/oldName to dir/newName, never replacing anything. A change of
// letter case only, refused because the file system folds case, goes through
// a temporary name. Returns 0 or an errno value.
int Renommer(const QString& dir, const QString& oldName, const QString& newName);
// The two-step rename through a temporary name (used for case-only changes).
int RenommerParTemporaire(const QByteArray& dir, const QByteArray& oldName,
                          const QByteArray& newName);

// Lock clears every write bit of a regular file; unlock sets the owner-write
// bit. Folders and links are left alone (success).
bool Verrouiller(const QByteArray& path);
bool Deverrouiller(const QByteArray& path);

// Sets the modification date (links not followed), keeping the access date.
bool FixerDateModif(const QByteArray& path, qint64 sec, qint64 nsec);

// The display path: the native absolute path, a folder's ending with "/".
QString CheminAffiche(const QString& path, bool dossier);

}  // namespace Disque
