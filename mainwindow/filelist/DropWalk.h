#pragma once
// The expansion of a drop run, run on the worker thread: queued elements and
// the contents of queued folders down to the chosen depth. Pure file-system
// reading (lstat semantics; links resolved only as the options say), no Qt
// objects shared with the interface thread.

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/FolderNames.h"
#include "platform/ItemIdentity.h"
#include "platform/QuickStat.h"

// Snapshot of the folder options taken when the run is launched.
struct DropOptions {
  bool aliasOrg = false;    // ThrPd1: keep links found in folders as links
  bool contDoss = true;     // ThrPd2: list the contents of queued folders
  bool listSsDoss = false;  // ThrPd3: a sub-folder met while listing becomes a row
  bool listInvis = false;   // ThrPd4: take hidden children too
  int depth = 10;           // ThrPn2: sub-folder levels entered below a queued folder (0..9999)
};

// One result of the expansion (ThTabFichs with ThTabFalias and ThTabFdoss beside it).
struct DropElement {
  QString chemin;           // native path, no trailing "/"
  bool alias = false;       // a symbolic link (kept, or whose target is missing)
  bool doss = false;        // a folder
  bool invisible = false;   // hidden: name begins with "." or listed in the parent's ".hidden"
  // The item's lstat, read by the walk moments before, for the new row's first preview only;
  // exists false: not read, the preview reads it itself.
  platform::QuickStat info;
  // The folder that holds the item, as the walk found it; with the identity
  // in `info`, what the row will act on and nothing else. Unknown: read when
  // the row is added.
  platform::ItemIdentity dossier;
  // The names of the item's folder as the walk listed it, for the same preview's
  // collision test; null: the preview looks the new name up.
  std::shared_ptr<const platform::FolderNames> noms;
};

struct DropRunResult {
  std::vector<DropElement> elts;  // the elements, or those not yet handed over by `livrer`
  bool errGen = false;    // ThErrGen: an empty entry, a vanished element or an unreadable folder
  int beeps = 0;          // beeps the worker would have given
  QString derEltSelect;   // the last queued element handled (start place of the next dialog)
  bool arrete = false;    // the stop flag ended the walk early
};

// Elements handed over at a time while the walk runs.
inline constexpr size_t DropLot = 256;
// Takes the elements found so far (DropLot of them, in order) out of the vector.
using DropLivraison = std::function<void(std::vector<DropElement>&)>;

// Expands the queue (an empty entry stands for an element that could not be taken).
// Each queued element is looked up once, in its folder held for the run (its
// lstat and that folder's identity, seen together; the folder's ".hidden"
// read once); unless opts.aliasOrg, a queued link is replaced by its target,
// and one that leads nowhere counts as an empty entry. Checks `arret` before
// every element and every child. With `livrer`, the elements go to it in
// batches as they are found; those left at the end stay in the result.
DropRunResult ThreadDropElts_Run(const std::vector<QString>& queue, const DropOptions& opts,
                                 const std::function<bool()>& arret, const DropLivraison& livrer = {});
inline DropRunResult ThreadDropElts_Run(const std::vector<QString>& queue, const DropOptions& opts,
                                        const std::atomic<bool>& arret) {
  return ThreadDropElts_Run(queue, opts, [&arret] { return arret.load(std::memory_order_relaxed); });
}

// Whether an item is hidden (name begins with "." or is listed in its folder's ".hidden").
bool EltInvisible(const QString& chemin);
