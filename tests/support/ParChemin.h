#pragma once
// Tests and benchmarks only: the program acts on an item only as it was
// listed, added or picked (a held folder, an identity, platform/PlacedItem.h).
// These take a path instead, for fixtures and cases written by path: each
// reads the item's place now and goes through the program's own held form,
// so what is tested is still the program's code. Nothing in the program
// links this.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

#include "elementops/ChecksumFichier.h"
#include "platform/CopyDestination.h"
#include "platform/Hashes.h"
#include "platform/ItemFlags.h"
#include "platform/ItemIdentity.h"
#include "platform/PermSteps.h"

namespace parChemin {

// platform::deleteTree of the item at `path` as it stands now.
bool deleteTree(const QString& path, QString* error = nullptr, const std::atomic<bool>* stop = nullptr);

// platform::setModificationDateAt / setLockedAt on the item at `path` (a link itself, never its target).
bool setModificationDate(const QString& path, const QDateTime& when, QString* error = nullptr);
bool setLocked(const QString& path, bool locked, QString* error = nullptr);

// platform::switchHidden with each item's place read now.
QList<platform::HiddenSwitch> switchHidden(const QStringList& paths);
// The item at `path` hidden or shown (true when it is so now), by the same switch.
bool setHidden(const QString& path, bool hidden, QString* error = nullptr);

// CopyDestination::copy of the item at `item` (`chosenItem`: the item it must still be; unknown: as found now).
bool copy(platform::CopyDestination& destination, const QString& item, const QString& name = {},
          const platform::ItemIdentity& chosenItem = {}, QString* error = nullptr,
          const std::atomic<bool>* stop = nullptr);
bool copy(platform::CopyDestination&& destination, const QString& item, const QString& name = {},
          const platform::ItemIdentity& chosenItem = {}, QString* error = nullptr,
          const std::atomic<bool>* stop = nullptr);

// ElementOps::creerAlias of the element at `element` into the folder at `dossier`.
int creerAlias(const QString& element, const QString& dossier, bool raccourci);

// platform::applyPermStepAt on the item at `path` (a link itself, never its target).
bool applyPermStep(platform::PermStep step, const QString& path, QString* error = nullptr);

// platform::makeSymLinkAt in the folder of `linkPath`.
bool makeSymLink(const QString& linkPath, const QString& target, QString* error = nullptr);

// The rename's two ways around a refusal, through the folders of the paths:
// the way around renameat2's flags (a file by a link, a folder over a
// claim), taken whatever the file system gives, and the case-only change
// through a temporary name.
bool renameByWayAround(const QString& from, const QString& to, QString* error);
bool renameThroughTemporary(const QString& from, const QString& to, QString* error);

// The checksums of the file at `path`, reached as a row reaches its item.
platform::FileHashes hashFileMany(const QList<platform::HashKind>& kinds, const QString& path,
                                  const std::atomic<bool>* stop = nullptr);
std::optional<QString> hashFile(platform::HashKind kind, const QString& path, const std::atomic<bool>* stop = nullptr);
ElementOps::ChecksumsFichier checksumsFichier(const QString& fichier, const QStringList& algos,
                                              const std::atomic<bool>* stop = nullptr);
// One checksum by the program's name for it; empty when none was given.
QString FichPkgInfo_Hash(const QString& fichier, const QString& algo, const std::atomic<bool>* stop = nullptr);

}  // namespace parChemin
