#pragma once
// The names in one folder, read at one moment, to ask many times whether the
// folder holds an entry of a given name without a look-up each time (a name
// that is not there costs a directory search and a new negative cache entry
// in the kernel at every look-up).
//
// Only the names' bytes are kept, as 64-bit hashes. "No" (mayHold false) is
// exact for the moment of the reading; "maybe" is for the disk to settle (a
// look-up), which also covers the rare hash that two names share.
//
// A folder whose look-ups fold letter case or otherwise match names that
// differ in their bytes, or where that cannot be told, answers "maybe" to
// everything: there only the look-up gives the answer.

#include <QByteArrayView>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FolderNames {
 public:
  // Knows nothing: every answer is "maybe".
  FolderNames() = default;

  // The names read now from the folder open at folderFd (any descriptor on
  // it, O_PATH included). Knows nothing when the folder cannot be read.
  static FolderNames read(int folderFd);
  // The names of a listing already read (each followed by a NUL, as a tree
  // walk keeps them), for the folder open at folderFd.
  static FolderNames fromListing(int folderFd, std::string_view names);

  // False only when the folder held no entry named exactly `name` when read.
  bool mayHold(QByteArrayView name) const;
  // Whether "no" answers can be given at all.
  bool known() const { return known_; }

  // What reading the listing costs, to set against look-ups: the folder's
  // size as the file system gives it (roughly proportional to its entries on
  // the common file systems). -1 when it cannot be told.
  static qint64 listingSize(int folderFd);

 private:
  void add(std::string_view name);
  // Sorts the hashes and tells whether look-ups in the folder match bytes exactly.
  void finish(int folderFd);
  bool holdsHash(quint64 h) const;

  std::vector<quint64> hashes_;
  std::string probe_;  // a name with a letter, for the case test
  bool known_ = false;
};

}  // namespace platform
