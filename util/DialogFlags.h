#pragma once
// The busy-flag protocol shared by the message, file and folder dialogs, and
// the pure parts of those dialogs (text joining, start folder, suggested name).

#include <QString>
#include <functional>

#include "util/OccupationDiscrete.h"

namespace Fncts {

// While alive: DrapDiagBox True, DrapMenu False. On destruction DrapMenu gets
// back the value it had on construction; DrapDiagBox stays True as long as an
// enclosing dialog is still open (a dialog opened from inside another).
class DialogGuard {
 public:
  DialogGuard();
  ~DialogGuard();
  DialogGuard(const DialogGuard&) = delete;
  DialogGuard& operator=(const DialogGuard&) = delete;
  static int depth();

 private:
  OccupationDiscrete occupation_;
};

// The one text of a message dialog: message, line end, one space, line end,
// explanation; either alone when the other is empty; " " when both are.
QString TexteDialogue(const QString& message, const QString& explanation);

// Where a file or folder dialog opens, and the save dialog's suggested name.
struct DepartDialogue {
  QString folder;         // native path of the start folder
  QString suggestedName;  // save dialog only
};
// startItem: native path or empty (nothing). documents: the user's Documents
// folder, or empty when there is none; appFolder: the program's own folder.
DepartDialogue DossierDepartDialogue(const QString& startItem, const QString& suggestedName,
                                     bool saveDialog, const QString& documents,
                                     const QString& appFolder);

// The extension a save dialog gives a name typed or kept without one: that of
// the first pattern "*.ext" of the dialog's first filter ("Fichiers texte
// (*.txt)" gives "txt"); empty when the filter names none.
QString SuffixeParDefaut(const QString& filter);
// The chosen path with that extension added as the save dialog adds it: only
// when the name holds no dot at all and is no folder.
QString AvecSuffixeParDefaut(const QString& path, const QString& suffix);

// Test hook: called while a scripted (seam-answered) dialog counts as open,
// with the flags set as for a real dialog. Empty in normal runs.
void setDialogObserver(std::function<void()> observer);
void notifyDialogObserver();

}  // namespace Fncts
