#pragma once
// The names of the folders a preview pass meets, for the collision test of
// its rows: a folder's listing is read once in the pass, when it is cheaper
// than looking each new name up in that folder (a name not there costs a
// directory search each time). A folder with few rows among many entries
// keeps its look-ups.
//
// The rule weighs the look-ups made in the folder so far, and the rows of
// that folder that come next, against the folder's size: a pass never pays
// much more than the cheaper of the two ways.

#include <QHashFunctions>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/FolderNames.h"

class NomsDossiers {
 public:
  // Bytes of a folder's listing that cost about one look-up of a name that is
  // not there (ext4 and tmpfs, measured; the size is the folder's st_size).
  static constexpr qint64 OctetsParRecherche = 400;

  // For a row of the folder `dossier`, open at `fd`: the folder's names, or
  // null when the row's new name is to be looked up. rangeesAVenir(n) counts
  // the rows of that folder that come next, this one included, up to n.
  const platform::FolderNames* pour(const QString& dossier, int fd, const std::function<int(int)>& rangeesAVenir);
  // A new pass: every folder is read again.
  void vider();

 private:
  struct Etat {
    qint64 seuil = -1;      // look-ups that cost as much as the listing
    qint64 recherches = 0;  // look-ups made so far
    bool lu = false;        // the listing was read (noms null: it could not be used)
    std::unique_ptr<platform::FolderNames> noms;
  };
  struct Hachage {
    size_t operator()(const QString& s) const { return qHash(s); }
  };
  std::unordered_map<QString, Etat, Hachage> etats_;
};
