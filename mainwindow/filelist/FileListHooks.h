#pragma once
// What the file list needs from its neighbours (application object, renaming
// engine, shared routines). WinMain fills the members it provides; every empty
// member falls back to a plain built-in behaviour, so the list also works alone
// (tests, benchmarks).

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "platform/FolderNames.h"
#include "platform/QuickStat.h"

struct FileListHooks {
  // Row preview: fills columns 2 to 8 of row `row`; true when the row has a
  // problem (it would fail), which the drop run's report then says.
  // The element's lock state is read by the preview with the rest of its information;
  // `lu`, when not null, is that information as the drop walk read it moments before,
  // and `noms` the names of the element's folder as the walk listed them.
  // `aVenir`: for an element named by itself, the rows of its folder, this one
  // included, that the run still adds from the elements it was given (0: none
  // counted), against which the preview may read that folder's names once.
  std::function<bool(const QString& elt, const QString& nom, bool doss, bool alias, bool invisible, int row,
                     const platform::QuickStat* lu, const platform::FolderNames* noms, int aVenir)>
      TraiterLigne;
  // A batch of new rows begins (true) or ends (false). Nothing can change the
  // options in between, so the preview may read them once per batch.
  std::function<void(bool debut)> LotLignes;
  // Starts a preview pass (the end of the pass hands EltsDrop to L_ThreadDropElts).
  std::function<void()> ChangeReglage;
  // App.DerEltSelect (start place of the next file or folder dialog).
  std::function<QString()> DerEltSelect;
  std::function<void(const QString&)> SetDerEltSelect;
  // Fncts.MyDialogBox with one "Ok" button, information kind, blocking.
  std::function<void(const QString& message, const QString& explication)> MyDialogBox;
  // Plain internal-check message box.
  std::function<void(const QString& message)> MsgBox;
  // Fncts.BeepNbT and Fncts.PlayT ("Bip", "Bop", "Whit", "Zoum"; without waiting).
  std::function<void(int)> BeepNbT;
  std::function<void(const QString&)> PlayT;
  // Open-file (dossier False) or folder dialog; nullopt when cancelled.
  std::function<std::optional<QString>(bool dossier, const QString& depart, const QString& invite)>
      DialogChoix;
  // Fncts.PressPapTxt and Fncts.RevealEltFinder.
  std::function<void(const QString&)> PressPapTxt;
  std::function<void(const QString&)> RevealEltFinder;
  // Date taken from a row: WinMain.DateModifFich, RadGrpModifDate's index, WinMain.RedessTxtFdate.
  std::function<void(const QDateTime&)> SetDateModifFich;
  std::function<int()> RadGrpModifDate;
  std::function<void(int)> RedessTxtFdate;
  // The modification date of an element as the date cell reads it; empty: from
  // the disk. nullopt: the date cannot be read.
  std::function<std::optional<QDateTime>(const QString& elt)> LireDateModif;
};
