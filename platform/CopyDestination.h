#pragma once
// A folder chosen to receive copies, held open: found once by its path,
// checked against the identity it had when it was chosen, then reached only
// through its descriptor, so a folder swapped for a link meanwhile can never
// send a copy, its last step or its clean-up elsewhere. Opening it removes
// the partial copies that a killed run left there (".bm-copy-<pid>-…" whose
// process is gone).
//
// A copy is a file (contents, permissions, modification date), a link
// (copied as a link, never followed) or a folder with everything inside it
// (links inside copied as links), all on the folder's own file system: a
// mount point inside it fails the copy, and so does an item inside that is
// no longer the one its folder's listing found (another put under its name). It never replaces or merges: an
// existing item of the name, a dangling link included, is a failure. A folder
// is never copied into itself or below itself. A file is written unnamed and
// linked into place when whole; a folder is made under a temporary name and
// renamed into place, never replacing (Moves.h: where the file system
// refuses the flags of renameat2, over an empty folder of ours that claims
// the name first). A copy that fails or is stopped leaves nothing.

#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

#include "platform/HeldFolder.h"
#include "platform/ItemIdentity.h"

namespace platform {

class PlacedItem;
class TreeCopier;
struct LeftName;

class CopyDestination {
 public:
  // `chosen`: the folder's identity when the user chose it; a folder found
  // at `folder` that is not that one is refused. Unknown: the folder as found.
  explicit CopyDestination(const QString& folder, const ItemIdentity& chosen = {});

  // False when the folder could not be opened or is not the one chosen.
  bool ok() const { return folder_.ok(); }
  const QString& error() const { return folder_.error(); }

  // Copies an item of the main list or one picked in a chooser, reached as
  // it was added or picked, into the folder under `name` (empty: its own
  // name): taken from its held folder, only while it is still that item.
  // `stop` is checked between items and between chunks of a file: a stop is
  // a failure (ECANCELED).
  bool copy(const PlacedItem& item, const QString& name = {}, QString* error = nullptr,
            const std::atomic<bool>* stop = nullptr);

  // The paths of what stays in the folder under names the user did not
  // give, to be said: what killed runs left there that could not be proven
  // their own (Leftovers.h: met when the folder is opened), and what a
  // copy's last step had to leave (Moved.h, Moved::left).
  const QStringList& left() const { return left_; }

 private:
  // The copy's name (empty: the item's own) is one free name of the folder.
  bool checkNames(const QString& item, const QString& name, QByteArray* target, QString* error) const;
  bool copyFrom(int srcDir, const QByteArray& srcName, const struct stat& src, const QString& item,
                const QByteArray& target, QString* error, const std::atomic<bool>* stop);
  void removeAbandoned();
  bool isInside(const ItemIdentity& folder) const;
  bool copyFile(int srcDir, const QByteArray& srcName, const ItemIdentity& source, const QByteArray& name,
                TreeCopier& copier);
  bool copyFolder(int srcDir, const QByteArray& srcName, const ItemIdentity& source, const QByteArray& name,
                  TreeCopier& copier);
  // The item this copy made (`made`: a file or a whole tree), under its
  // temporary name or the one it was given, removed by the checked removal
  // (Delete.h) while that name holds it: never another item put there. What
  // the removal had to leave aside is said (left).
  void removeMadeChecked(const QByteArray& name, const ItemIdentity& made);

  void leave(const std::vector<LeftName>& left);

  HeldFolder folder_;
  QStringList left_;
};

}  // namespace platform
