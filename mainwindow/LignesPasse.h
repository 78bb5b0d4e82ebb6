#pragma once
// The rows a pass works on, as the list holds them: their number, each row's
// columns and element, and the changes a pass makes to them. The main window's
// list gives them; a test gives plain rows.

#include <QString>
#include <functional>

#include "mainwindow/filelist/FileListRow.h"
#include "platform/ItemIdentity.h"

class LignesPasse {
 public:
  virtual ~LignesPasse() = default;
  virtual int nombre() const = 0;
  virtual const FileListRow& rangee(int p) const = 0;
  // The element (native path) of row p ("" when it was removed).
  virtual QString element(int p) const = 0;
  // Its item and folder as they were when the row was added: the pass acts
  // only when it finds those same two.
  virtual platform::ItemPlace place(int p) const = 0;
  // Columns 2 to 8 of row p.
  virtual void appliquerColonnes(int p, NouvellesColonnes&& c) = 0;
  virtual void modifierRangee(int p, const std::function<void(FileListRow&)>& change) = 0;
  // The element of row p is now at `chemin` (its shown path is the caller's).
  virtual void suivreRenommage(int p, const QString& chemin, bool dossier) = 0;
  // The element of row p as the pass left it: known by `item` under its new
  // name, where a rename by a link gave it another number (a file system
  // whose names own their numbers: sshfs), and seen as `vu` once the pass set
  // its date; either unknown: as it was.
  virtual void suivreElement(int p, const platform::ItemIdentity& item, const platform::ItemLook& vu) = 0;
  // The changes made between these two reach the view as one notification.
  virtual void debutLot() {}
  virtual void finLot() {}
};
